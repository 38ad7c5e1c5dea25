// The window procedure: the three phases every window runs (set-up, event loop, clean-up),
// the request it takes and the response it leaves, its files, its position in the settings
// file, and the two ways it runs: on a new Thread as a child of the frame, or modal on its
// caller's Thread, returning its response when it closes.
#pragma once

#include "dictionary/Layouts.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QMdiArea;

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::ui {

class Browse;

class Procedure : public QDialog {
    Q_OBJECT
public:
    // name: the procedure's name, given to the error manager and used as its section in the
    // settings file.
    Procedure(runtime::Thread& thread, std::string name, QWidget* parent = nullptr);
    ~Procedure() override;

    // Runs modally on the caller's thread: set-up, the event loop until the window closes,
    // clean-up. Returns the response it left in the thread (completed 1, cancelled 2).
    int run();
    // Runs as a child window of area (the frame's), without waiting: set-up now, clean-up
    // when the window closes. False when set-up refused to open the window.
    bool open(QMdiArea* area);

    runtime::Thread& thread() const { return thread_; }
    const std::string& name() const { return name_; }
    // The request taken from the thread at set-up (0 for none).
    int request() const { return request_; }
    int response() const { return response_; }
    bool running() const { return running_; }

signals:
    // Emitted after clean-up, when the procedure has left its response.
    void ended(int response);

protected:
    // Set-up after the common steps (name registered, request taken): open files, build
    // lists, apply rights. False ends the procedure at once with the response it set.
    virtual bool setUp() { return true; }
    // The user's rights, for a procedure that checks them: what is denied is hidden (a
    // list's denied actions through Browse::setActionsAllowed). Runs after setUp.
    virtual void applyRights() {}
    // Clean-up before the common steps (files closed, position and zoom saved).
    virtual void cleanUp() {}
    // Whether the window may close now (a form asks about unsaved changes); when it may,
    // the response it leaves.
    virtual bool mayClose() { return true; }
    // The response left when the window is closed without an explicit finish.
    virtual int closeResponse() const;

    // Ends the event loop and leaves that response.
    void finish(int response);
    // The response left when set-up refuses to open the window.
    void setResponse(int response) { response_ = response; }
    // Opens a file through its relation object for the procedure's lifetime; clean-up
    // closes it. False when it cannot be opened (the access layer has said why).
    bool openFile(dictionary::FileId id);
    // A list whose zoom is kept under key of the procedure's section.
    void keepZoom(Browse* browse, std::string key);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void done(int r) override;

private:
    bool begin();
    void end();

    runtime::Thread& thread_;
    std::string name_;
    int request_ = 0;
    int response_ = 0;
    bool running_ = false;
    bool finishing_ = false;
    bool modal_ = false;
    bool shown_ = false;
    std::vector<dictionary::FileId> opened_;
    std::vector<std::pair<Browse*, std::string>> zooms_;
};

// Makes a procedure on a given Thread.
using ProcedureFactory = std::function<std::unique_ptr<Procedure>(runtime::Thread&)>;

// Starts a procedure from the menu: a new Thread of the process, the window an MDI child of
// area. The Thread lives until the window has closed and been destroyed. Returns the
// procedure's window, or nullptr when it refused to open.
Procedure* startOnNewThread(runtime::Process& process, QMdiArea* area,
                            const ProcedureFactory& make);

// Calls a procedure on the caller's Thread, modal, and returns its response.
template <class P, class... Args>
int call(runtime::Thread& thread, QWidget* parent, Args&&... args) {
    P procedure(thread, std::forward<Args>(args)..., parent);
    return procedure.run();
}

} // namespace korvelan::ui
