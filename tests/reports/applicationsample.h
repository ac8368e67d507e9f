#pragma once

#include "applicationinputs.h"

// A filled-in application tab as a surveyor would leave it before printing:
// every text field holds a value of its own, "pouze návrh" and
// "veřejnou komunikační sítí" are ticked, the fee is paid in stamps.
ApplicationInputs sampleApplicationInputs();
