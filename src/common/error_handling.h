#pragma once
// The shared error handler and the step-wise convention around it.
//
// A procedure that follows the convention opens a ProcScope with its name
// (which stores it in gProcName) and runs each statement that may fail
// through step(). An error the procedure expects is taken by the optional
// `expected` callback; any other goes to HandleError, whose answer step()
// carries out: Retry runs the statement again, ResumeNext goes on, Leave
// makes step() return false (the procedure returns what it has so far) and
// Raise rethrows to the caller.

#include "common/app_error.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace ff {

enum ErrAnswer : std::int16_t { ErrRetry = 0, ErrResumeNext = 1, ErrLeave = 2, ErrRaise = 3 };

// The name of the procedure entered last: exactly 20 characters, never
// restored on return (so a box after a nested call names the callee).
extern QString gProcName;
extern std::int16_t gErrAction;

void SetProcName(const QString& name);
void SetProcName(QLatin1StringView name);

// Decides what a procedure does with an error it does not expect. Device and
// disk errors ask Abort/Retry/Ignore; 3218 reports corrupt databases and ends
// the program; everything else is raised to the caller without a message.
ErrAnswer HandleError(const AppError& error);

// How the program ends after error 3218; tests replace it.
using EndProgramHook = std::function<void()>;
EndProgramHook SetEndProgramHook(EndProgramHook hook);

class ProcScope {
public:
    explicit ProcScope(const char* name) { SetProcName(QLatin1StringView(name)); }
    explicit ProcScope(const QString& name) { SetProcName(name); }

    // Returns false when the procedure must leave (the user chose Abort or
    // the expected-error callback asked to leave).
    template <class Step>
    bool step(Step&& statement) { return step(std::forward<Step>(statement), nullptr); }

    // `expected` returns the answer for an error taken in place, or ErrRaise
    // to hand it to HandleError.
    template <class Step>
    bool step(Step&& statement, const std::function<ErrAnswer(const AppError&)>& expected)
    {
        for (;;) {
            try {
                statement();
                return true;
            } catch (const AppError& e) {
                ErrAnswer answer = ErrRaise;
                if (expected)
                    answer = expected(e);
                if (answer == ErrRaise)
                    answer = HandleError(e);
                gErrAction = answer;
                switch (answer) {
                case ErrRetry: continue;
                case ErrResumeNext: return true;
                case ErrLeave: return false;
                case ErrRaise: throw;
                }
            }
        }
    }
};

// The outermost frame of an event: an error that gets this far is reported
// once and the program keeps running, so no unsaved layout is lost.
void RunEvent(const char* eventName, const std::function<void()>& handler);

} // namespace ff
