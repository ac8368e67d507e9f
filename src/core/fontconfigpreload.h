#pragma once

// Reading the system's font configuration (its XML files and font caches) is
// the largest single piece of a start, and Qt does it at the first font it
// needs. Started first thing in main(), it is read on the second core while
// the application connects to the window system and reads the settings.
// Built where there is no fontconfig (Windows), both calls do nothing.
namespace FontConfigPreload {

// Starts reading the configuration on a thread of its own. Call it once,
// before the application object exists.
void start();

// Waits until the configuration has been read. Called before the first font
// is looked up, so that Qt finds it ready instead of reading it a second
// time side by side. Harmless without start() and when called again.
void finish();

} // namespace FontConfigPreload
