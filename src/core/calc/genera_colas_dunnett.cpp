// Build tool: writes the C++ source of ColaConocida::Calculadas and ColaConocida::
// ReglaIntegralCalculada from the core's own ColaConocida::Ajusta and ColaConocida::
// ReglaIntegral, every value as a hexadecimal literal so that the compiled tables hold their
// exact bits.
//   genera_colas_dunnett SALIDA.cpp
// Exits with 1, writing nothing, when a value is not finite or the file cannot be written.
#include "core/calc/ColaConocidaDunnett.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// "{{v0, v1, ...}}"; false for a value that is not finite.
template <std::size_t N>
bool escribeValores(std::ostringstream &texto, const std::array<double, N> &valores)
{
    char literal[64];
    texto << "{{";
    for (std::size_t n = 0; n < N; ++n) {
        if (!std::isfinite(valores[n]))
            return false;
        std::snprintf(literal, sizeof literal, "%a", valores[n]);
        texto << (n == 0 ? "" : ", ") << literal;
    }
    texto << "}}";
    return true;
}

bool escribeFuente(std::ostringstream &texto)
{
    texto << "// Written by genera_colas_dunnett in the build. Never edited by hand.\n"
          << "#include \"core/calc/ColaConocidaDunnett.h\"\n\n"
          << "// ColaConocida::Ajusta(k), k = 1.." << ColaConocida::KCalculados << ".\n"
          << "constinit const std::array<ColaConocida::Coeficientes, ColaConocida::KCalculados> "
             "ColaConocida::Calculadas{{\n";
    for (int k = 1; k <= ColaConocida::KCalculados; ++k) {
        texto << "    {{ // k = " << k << "\n";
        for (const auto &pieza : ColaConocida::Ajusta(k)) {
            texto << "        ";
            if (!escribeValores(texto, pieza))
                return false;
            texto << ",\n";
        }
        texto << "    }},\n";
    }
    texto << "}};\n\n";

    const ColaConocida::ReglaDeIntegral regla = ColaConocida::ReglaIntegral();
    texto << "// ColaConocida::ReglaIntegral().\n"
          << "constinit const ColaConocida::ReglaDeIntegral ColaConocida::ReglaIntegralCalculada{\n    ";
    if (!escribeValores(texto, regla.x))
        return false;
    texto << ",\n    ";
    if (!escribeValores(texto, regla.w))
        return false;
    texto << ",\n};\n";
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_colas_dunnett SALIDA.cpp\n");
        return 1;
    }
    std::ostringstream texto;
    if (!escribeFuente(texto)) {
        std::fprintf(stderr, "genera_colas_dunnett: un valor no es finito\n");
        return 1;
    }
    // Through a temporary file, so that a failed run leaves no half-written source behind.
    const std::string salida = argv[1], temporal = salida + ".tmp";
    std::ofstream archivo(temporal, std::ios::binary | std::ios::trunc);
    archivo << texto.str();
    archivo.close();
    if (!archivo || std::rename(temporal.c_str(), salida.c_str()) != 0) {
        std::fprintf(stderr, "genera_colas_dunnett: no se pudo escribir %s\n", salida.c_str());
        std::remove(temporal.c_str());
        return 1;
    }
    return 0;
}
