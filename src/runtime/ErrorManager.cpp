// The error manager: fills a numbered message's placeholders, shows it and, for a fatal
// message, ends the program once the user has read it.
#include "runtime/ErrorManager.h"

#include "runtime/Ui.h"
#include "dictionary/Messages.h"

#include <cstdlib>

namespace korvelan::runtime {

ErrorManager::ErrorManager(Ui& ui) : ui_(&ui), fatal_([](int) { std::exit(EXIT_FAILURE); }) {}

void ErrorManager::setUi(Ui& ui) {
    std::lock_guard lock(mutex_);
    ui_ = &ui;
}

void ErrorManager::setFatalHandler(std::function<void(int)> handler) {
    std::lock_guard lock(mutex_);
    fatal_ = std::move(handler);
}

std::string ErrorManager::caption(int id) {
    const dictionary::Message* m = dictionary::findMessage(id);
    return m ? std::string(m->title) : std::string("Error");
}

std::string ErrorManager::text(int id, const MessageArgs& args) {
    if (!dictionary::findMessage(id)) {
        return "Error " + std::to_string(id);
    }
    return dictionary::messageText(id, {args.file, args.field, args.message, args.errorText});
}

int ErrorManager::raise(int id, const MessageArgs& args) {
    const dictionary::Message* m = dictionary::findMessage(id);
    const bool asks = m && m->asksYesNo;
    const bool fatal = m && m->fatal;
    Ui* ui;
    std::function<void(int)> fatalHandler;
    {
        std::lock_guard lock(mutex_);
        ui = ui_;
        fatalHandler = fatal_;
    }
    // The standard button texts installed for every message box: OK, Yes and No read
    // "&Tamam", "&Evet" and "&Hayır".
    // A question defaults to "no": a box answered without a choice must neither delete a
    // record nor retry a failing write for ever.
    // The box is shown outside the lock: a message on one thread must not keep another
    // thread's message waiting behind a modal box it cannot see.
    const int answer = ui->message(caption(id), text(id, args),
                                   asks ? Icon::Question : (fatal ? Icon::Error : Icon::Warning),
                                   asks ? "&Evet|&Hayır" : "&Tamam", asks ? 2 : 1);
    if (fatal) {
        fatalHandler(id);
    }
    return answer;
}

} // namespace korvelan::runtime
