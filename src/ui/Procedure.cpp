// The procedure phases and the two ways of running a procedure.
#include "ui/Procedure.h"

#include "platform/ini/Settings.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "ui/Browse.h"
#include "ui/EntryGuard.h"
#include "ui/FocusHighlighter.h"
#include "ui/Mnemonics.h"
#include "ui/Placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace korvelan::ui {

Procedure::Procedure(runtime::Thread& thread, std::string name, QWidget* parent)
    : QDialog(parent), thread_(thread), name_(std::move(name)) {
    setObjectName(QString::fromStdString(name_));
    new FocusHighlighter(this);
    new EntryGuard(this, thread_);
}

Procedure::~Procedure() = default;

int Procedure::closeResponse() const {
    return runtime::response::Cancelled;
}

bool Procedure::begin() {
    thread_.enterProcedure(name_);
    request_ = thread_.request;
    thread_.request = 0;
    thread_.response = 0;
    response_ = runtime::response::Cancelled;
    running_ = true;
    if (!setUp()) {
        end();
        return false;
    }
    applyRights();
    auto& settings = thread_.process().settings();
    if (modal_) {
        auto placement = readPlacement(settings, name_);
        if (placement) {
            const QPoint origin = placementOrigin(parentWidget());
            placement->x += origin.x();
            placement->y += origin.y();
        }
        if (placement && placementOnScreen(*placement)) {
            applyPlacement(*this, *placement);
        } else {
            // A called window stands over the one that called it.
            resize(fittedSize(sizeHint().expandedTo(minimumSizeHint()), roomOnScreen(*this)));
            const QWidget* caller = callingWindow(parentWidget());
            if (!caller) {
                caller = QApplication::activeWindow();
            }
            if (caller && caller != this) {
                centreOn(*this, *caller);
            }
        }
    }
    for (auto& [browse, key] : zooms_) {
        if (const auto zoom = readZoom(settings, name_, key)) {
            browse->setZoom(*zoom);
        }
    }
    return true;
}

void Procedure::end() {
    if (!running_) {
        return;
    }
    cleanUp();
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
        thread_.relation(*it).close();
    }
    opened_.clear();
    auto& settings = thread_.process().settings();
    if (shown_) {
        Placement placement = placementOf(*this);
        if (modal_) {
            const QPoint origin = placementOrigin(parentWidget());
            placement.x -= origin.x();
            placement.y -= origin.y();
        }
        writePlacement(settings, name_, placement);
    }
    for (auto& [browse, key] : zooms_) {
        writeZoom(settings, name_, key, browse->zoom());
    }
    thread_.leaveProcedure();
    thread_.response = response_;
    running_ = false;
    emit ended(response_);
}

int Procedure::run() {
    modal_ = true;
    if (!begin()) {
        return thread_.response;
    }
    setWindowModality(Qt::ApplicationModal);
    QDialog::exec();
    end();
    return response_;
}

bool Procedure::open(QMdiArea* area) {
    modal_ = false;
    if (!begin()) {
        return false;
    }
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The child's own placement was read before it had its frame; apply it to the frame,
    // when it lies inside the frame's area. Else the child opens at its first size in the
    // next place of a cascade, so it hides no other child window.
    const auto placement = readPlacement(thread_.process().settings(), name_);
    if (placement && placementInside(*placement, area->viewport()->rect())) {
        applyPlacement(*this, *placement);
    } else {
        // Laid out first, so that the hints count every control.
        ensurePolished();
        if (layout()) {
            layout()->activate();
        }
        if (sub->layout()) {
            sub->layout()->activate();
        }
        sub->resize(fittedSize(sub->sizeHint().expandedTo(sub->minimumSizeHint()),
                               area->viewport()->size()));
        sub->move(cascadePosition(*area, *sub));
    }
    sub->show();
    return true;
}

void Procedure::finish(int response) {
    response_ = response;
    finishing_ = true;
    if (modal_) {
        QDialog::done(response);
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
    finishing_ = false;
}

void Procedure::closeEvent(QCloseEvent* event) {
    if (!running_) {
        event->accept();
        return;
    }
    if (!finishing_) {
        if (!mayClose()) {
            event->ignore();
            return;
        }
        response_ = closeResponse();
    }
    event->accept();
    if (modal_) {
        QDialog::done(response_);
        return;
    }
    end();
    // Closed by itself rather than through its frame: the frame goes too.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->isVisible()) {
        QMetaObject::invokeMethod(sub, &QWidget::close, Qt::QueuedConnection);
    }
}

void Procedure::showEvent(QShowEvent* event) {
    shown_ = true;
    answerTurkishMnemonics(this);
    if (auto* guard = findChild<EntryGuard*>(QString(), Qt::FindDirectChildrenOnly)) {
        guard->guardEntries();
    }
    QDialog::showEvent(event);
    if (isWindow()) {
        // Once the window system has drawn its frame, the window with its frame is kept on
        // the screen: the frame was only guessed before.
        QTimer::singleShot(0, this, [this] {
            const QScreen* on = screen();
            if (!on || !isVisible()) {
                return;
            }
            const QRect outer = frameGeometry();
            const QRect kept = keptWithin(outer, on->availableGeometry());
            if (kept != outer) {
                resize(kept.marginsRemoved(windowFrame(*this)).size());
                move(kept.topLeft());
            }
        });
    }
}

void Procedure::keyPressEvent(QKeyEvent* event) {
    // Enter presses the button that has the focus, as the user of a desktop program expects.
    // The framework's buttons take no default role (Enter in an entry only accepts the
    // entry), so they pass the key on to their window, which presses them here.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->isEnabled() && button->isVisible()) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void Procedure::reject() {
    // Escape closes the window as its close box does.
    close();
}

void Procedure::done(int r) {
    // Only finish() ends a modal loop; anything else that calls done() goes through close.
    if (finishing_) {
        QDialog::done(r);
    } else {
        close();
    }
}

bool Procedure::openFile(dictionary::FileId id) {
    if (!thread_.relation(id).open()) {
        return false;
    }
    opened_.push_back(id);
    return true;
}

void Procedure::keepZoom(Browse* browse, std::string key) {
    zooms_.emplace_back(browse, std::move(key));
}

namespace {

// Owns the Thread of a procedure started from the menu until its window is destroyed.
class ThreadHost : public QObject {
public:
    ThreadHost(runtime::Process& process, QObject* parent)
        : QObject(parent), thread_(std::make_unique<runtime::Thread>(process)) {}
    runtime::Thread& thread() { return *thread_; }

private:
    std::unique_ptr<runtime::Thread> thread_;
};

} // namespace

Procedure* startOnNewThread(runtime::Process& process, QMdiArea* area,
                            const ProcedureFactory& make) {
    auto* host = new ThreadHost(process, area);
    std::unique_ptr<Procedure> procedure = make(host->thread());
    Procedure* window = procedure.get();
    if (!window || !window->open(area)) {
        procedure.reset();
        delete host;
        return nullptr;
    }
    // The MDI frame owns the window now; the Thread goes once the window is gone.
    procedure.release();
    QObject::connect(window, &QObject::destroyed, host, &QObject::deleteLater);
    return window;
}

} // namespace korvelan::ui
