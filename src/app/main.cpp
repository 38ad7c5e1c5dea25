// Program entry: the Qt application on the GUI thread, then the program's entry procedure
// with the command line ("Path=FOLDER" names the data folder).
#include "app/windows/ProgramGirisi.h"
#include "app/windows/ProgramIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Qt's own dialogs (choosing a folder or a file, the printer dialog) speak Turkish too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Turkish, QLocale::Turkey), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&qtTexts);
    }
    korvelan::app::presentProgram();
    const std::vector<std::string> arguments(argv, argv + argc);
    return korvelan::app::ProgramGirisi(arguments);
}
