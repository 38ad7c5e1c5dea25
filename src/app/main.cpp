// Program entry: the Qt application on the GUI thread, then the program's entry procedure
// with the command line ("Path=FOLDER" names the data folder).
#include "app/windows/ProgramGirisi.h"
#include "app/windows/ProgramIcon.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    korvelan::app::presentProgram();
    const std::vector<std::string> arguments(argv, argv + argc);
    return korvelan::app::ProgramGirisi(arguments);
}
