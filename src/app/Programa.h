// The program as the command line asks for it. The executable links Qt Core only and runs
// the modes that draw nothing itself; a mode that draws (PDF, SVG, the dossier) or opens
// the window is handed over, before any application object exists, to the part that
// brings it (a module loaded at run time), which runs Programa again with that part given.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

struct TDibujo;

// The parts of the program that need more than Qt Core.
enum class Parte { Dibujo, Ventana };

struct TPartes {
    // The modes that draw; null where the drawing part is not loaded.
    const TDibujo *dibujo = nullptr;
    // The window program, given the record's address (--registro's, or empty) and the
    // files named; its exit status.
    int (*ventana)(int argc, char *argv[], const QString &direccionRegistro, const QStringList &archivos) = nullptr;
    // Loads the part missing above and runs the program in it; the exit status.
    int (*carga)(Parte parte, int argc, char *argv[]) = nullptr;
};

int Programa(int argc, char *argv[], const TPartes &partes);

// The names QSettings uses, the version and Qt's Spanish texts, once the application
// object exists.
void PreparaAplicacion(QCoreApplication &aplicacion);

// Each part's module exports one entry, named after the part, which runs Programa with the
// part it brings.
extern "C" __attribute__((visibility("default"))) int estabilidad_parte_dibujo(int argc, char *argv[]);
extern "C" __attribute__((visibility("default"))) int estabilidad_parte_ventana(int argc, char *argv[]);
