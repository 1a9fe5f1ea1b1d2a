// Qt's own texts (file and print dialogs, the message boxes' buttons, command-line
// errors) in the program's Spanish, from Qt's translations (qtbase_es).
#pragma once

class QCoreApplication;

// Installs the translation on the application; false when it is not installed on the
// system (Qt's texts then stay in English).
bool CargaTraduccionesQt(QCoreApplication &aplicacion);
