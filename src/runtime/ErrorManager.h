// The error manager: raises the framework's numbered messages with their placeholders
// filled in, shows them through the Ui and ends the program after a fatal one. It knows
// the procedure that raised a message (the innermost one registered on the thread).
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace korvelan::runtime {

class Ui;

// What a message's placeholders are filled with.
struct MessageArgs {
    std::string file;      // %File: the file's label
    std::string field;     // %Field
    std::string message;   // %Message: a key name, a value list
    std::string errorText; // %ErrorText: the driver's text of the error code
};

class ErrorManager {
public:
    explicit ErrorManager(Ui& ui);

    // Shows message id through the Ui. Returns the answer: 1 yes (or OK), 2 no. A fatal
    // message gets "  Press OK to end this application" appended and then ends the program
    // through the fatal handler (which does not return).
    int raise(int id, const MessageArgs& args = {});

    // The texts raise() would show, for callers that need them without showing.
    static std::string caption(int id);
    static std::string text(int id, const MessageArgs& args);

    void setUi(Ui& ui);
    // What ends the program after a fatal message; the default exits the process. Tests
    // install one that throws FatalStop.
    void setFatalHandler(std::function<void(int id)> handler);

private:
    std::mutex mutex_;
    Ui* ui_;
    std::function<void(int)> fatal_;
};

// Thrown by the test fatal handler in place of ending the process.
struct FatalStop {
    int id;
};

} // namespace korvelan::runtime
