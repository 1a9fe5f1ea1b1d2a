// main(): the executable links the core and Qt Core only, so the modes that draw nothing
// load nothing more. The part that draws and the window program are modules: beside the
// executable in the build tree, in the program's library folder once installed
// (ESTABILIDAD_CARPETA_PARTES, relative to the executable's folder).
#include "app/Programa.h"

#include <QString>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {
// The part a mode needs is not installed or cannot be loaded (%1: the file's name, %2: the
// system's reason). Said before any application object exists, so it stays here.
const char *const FaltaParte = "No se puede cargar la parte del programa «%1»: %2. Vuelva a instalar el programa.";

// Loads the part's module and runs the program in it; a module missing or refused gives
// the message and status 1.
int carga(Parte parte, int argc, char *argv[])
{
    const bool dibujo = parte == Parte::Dibujo;
    const char *nombre = dibujo ? "estabilidad-dibujo.so" : "estabilidad-ventana.so";
    const char *simbolo = dibujo ? "estabilidad_parte_dibujo" : "estabilidad_parte_ventana";
    std::error_code error;
    const std::filesystem::path carpeta = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    std::string motivo = "no se encuentra";
    void *modulo = nullptr;
    for (const std::filesystem::path &ruta : {carpeta / nombre, carpeta / ESTABILIDAD_CARPETA_PARTES / nombre}) {
        if (error || ::access(ruta.c_str(), F_OK) != 0)
            continue;
        // Its own symbols first: the core it carries never mixes with the executable's.
        modulo = ::dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!modulo)
            motivo = ::dlerror();
        break;
    }
    using Entrada = int (*)(int, char *[]);
    const auto entrada = modulo ? reinterpret_cast<Entrada>(::dlsym(modulo, simbolo)) : nullptr;
    if (!entrada) {
        if (modulo)
            motivo = "no es una parte de este programa";
        std::fprintf(stderr, "%s\n",
                     QString::fromUtf8(FaltaParte).arg(QString::fromUtf8(nombre), QString::fromLocal8Bit(motivo))
                         .toUtf8()
                         .constData());
        return 1;
    }
    return entrada(argc, argv);
}
} // namespace

int main(int argc, char *argv[])
{
    TPartes partes;
    partes.carga = carga;
    return Programa(argc, argv, partes);
}
