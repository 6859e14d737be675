#include "core/fileschemas.h"
#include "core/introstart.h"
#include "core/productpicture.h"
#include "platform/application.h"
#include "platform/db/schemacheck.h"

#include <QIcon>

#include <thread>

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QApplication::setApplicationName("Vantix");
    QApplication::setWindowIcon(QIcon(ProductIcon(64)));
    // No file is opened whose tables, views or triggers are not the program's own.
    FileSchemas::Install();
    // What a file's layout is checked against is built while the splash is up, so that the
    // start-up after it opens its files without that wait.
    std::thread models(&Dao::SchemaCheck::prepare);
    // The program ends when its last window closes or a command ends it.
    Forms::get<introstart>()->Show();
    const int code = QApplication::exec();
    models.join();
    return code;
}
