#pragma once

#include "runninginstance.h"
#include "singleinstance.h"

#include <QString>

class Zemlar;

// The start once the command line is read: the one-instance lock is taken
// and later starts are listened for before anything shows, so that a job
// handed over while the start still shows a box is not lost. A start that
// finds the program running hands its job over (or, without one, brings
// the running window forward) and ends.
class Startup
{
public:
    explicit Startup(const QString& userFolder);

    enum class Claim
    {
        Ours,              // this start runs the program
        HandedOver,        // the running program took the job or came forward
        RunningUnreachable // another start runs it and could not be reached
    };
    Claim claim(const QString& jobFile);

    // Once the windows exist: the job named at this start and what later
    // starts hand over (those that came meanwhile first) go to zemlar, each
    // after the event that brought it.
    void deliverTo(Zemlar& zemlar, const QString& jobFile);

private:
    QString m_userFolder;
    SingleInstance m_instance;
    RunningInstance m_running;
};
