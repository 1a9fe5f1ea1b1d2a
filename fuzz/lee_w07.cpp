// libFuzzer target for the .w07 reader: any bytes either read into a study or end in
// ErrorAplicacion, never in a crash, a hang or an out-of-bounds read. What the reader
// returns must also survive the writer and read back unchanged, and every value of the
// file must land in the cell that the layout gives its line.
#include "core/files/ArchivoW07.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/Cp1252.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
[[noreturn]] void falla(const char *que)
{
    std::fprintf(stderr, "lee_w07: %s\n", que);
    std::abort();
}

// The file's values by the format's rules, spelt another way: the data end at the
// first Ctrl-Z; a CR ends each value and one LF straight after a CR belongs to no
// value. Values past the end are empty.
class LineasModelo {
public:
    explicit LineasModelo(const QByteArray &bytes)
    {
        std::string datos(bytes.constData(), std::size_t(bytes.size()));
        datos = datos.substr(0, datos.find('\x1a'));
        std::size_t inicio = 0;
        for (;;) {
            const std::size_t cr = datos.find('\r', inicio);
            lineas_.push_back(datos.substr(inicio, cr == std::string::npos ? std::string::npos : cr - inicio));
            if (cr == std::string::npos)
                break;
            inicio = cr + 1;
            if (inicio < datos.size() && datos[inicio] == '\n')
                ++inicio;
        }
    }

    // Line 1 is the first.
    QByteArray linea(long numero) const
    {
        if (numero < 1 || std::size_t(numero) > lineas_.size())
            return {};
        const std::string &l = lineas_[std::size_t(numero - 1)];
        return QByteArray(l.data(), qsizetype(l.size()));
    }

private:
    std::vector<std::string> lineas_;
};

bool cuentaValida(const QByteArray &linea, int minimo, int maximo)
{
    const auto v = LeeEntero(DesdeCp1252(linea));
    return v && *v >= minimo && *v <= maximo;
}

void compruebaLugar(const QString &leido, const QByteArray &esperado, const char *que)
{
    if (HaciaCp1252(leido) != esperado)
        falla(que);
}

// Every cell where the line numbers of the format put it: lines 1 to 5 the fields,
// then N+1 headings, R labels, R time-zero values and N*R condition values, column
// after column; nothing anywhere else in the grid.
void compruebaCeldas(const TEstudio &e, const LineasModelo &m)
{
    compruebaLugar(e.emetodo, m.linea(1), "metodo fuera de la linea 1");
    compruebaLugar(e.eanalista, m.linea(2), "analista fuera de la linea 2");
    compruebaLugar(e.efecha, m.linea(3), "fecha fuera de la linea 3");
    compruebaLugar(e.econdicion, m.linea(4), "condiciones fuera de la linea 4");
    compruebaLugar(e.ereplica, m.linea(5), "replicaciones fuera de la linea 5");
    const long n = StrToInt(DesdeCp1252(m.linea(4)));
    const long r = StrToInt(DesdeCp1252(m.linea(5)));
    const TRejilla &g = e.stgdatos;
    if (g.columnas() != n + 2 || g.filas() != r + 1)
        falla("tamano de la rejilla");

    TRejilla modelo;
    modelo.fijaTamano(int(n + 2), int(r + 1));
    const auto coloca = [&](long columna, long fila, long numeroLinea, const char *que) {
        const QByteArray valor = m.linea(numeroLinea);
        compruebaLugar(g.celda(int(columna), int(fila)), valor, que);
        modelo.fijaCelda(int(columna), int(fila), DesdeCp1252(valor));
    };
    for (long c = 1; c <= n + 1; ++c)
        coloca(c, 0, 5 + c, "encabezado de columna");
    for (long k = 1; k <= r; ++k)
        coloca(0, k, n + 6 + k, "etiqueta de fila");
    for (long k = 1; k <= r; ++k)
        coloca(1, k, n + r + 6 + k, "valor inicial");
    for (long c = 1; c <= n; ++c)
        for (long k = 1; k <= r; ++k)
            coloca(c + 1, k, n + 2 * r + 6 + (c - 1) * r + k, "valor de condicion");
    if (!g.celda(0, 0).isEmpty())
        falla("esquina no vacia");
    if (!(g == modelo))
        falla("celdas de mas en la rejilla");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    const QByteArray bytes(reinterpret_cast<const char *>(datos), qsizetype(tamano));
    const LineasModelo modelo(bytes);
    TEstudio estudio;
    try {
        estudio = LeeW07(bytes);
    } catch (const ErrorAplicacion &) {
        // Only counts that are not integers or lie outside the reader's limits refuse a file.
        if (cuentaValida(modelo.linea(4), Limites::MinCondicionesArchivo, Limites::MaxCondicionesArchivo)
            && cuentaValida(modelo.linea(5), Limites::MinReplicacionesArchivo, Limites::MaxReplicacionesArchivo))
            falla("archivo rechazado con cuentas validas");
        return 0;
    }
    compruebaCeldas(estudio, modelo);
    // A study the reader accepts is always writable, and the round trip is exact.
    const QByteArray escrito = EscribeW07(estudio);
    if (!(LeeW07(escrito) == estudio) || EscribeW07(LeeW07(escrito)) != escrito)
        falla("ida y vuelta");
    return 0;
}
