// libFuzzer target for the .w07 reader: any bytes either read into a study or end in
// ErrorAplicacion, never in a crash, a hang or an out-of-bounds read. What the reader
// returns must also survive the writer and read back unchanged.
#include "core/files/Uarchivo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano)
{
    const QByteArray bytes(reinterpret_cast<const char *>(datos), qsizetype(tamano));
    TEstudio estudio;
    try {
        estudio = LeeW07(bytes);
    } catch (const ErrorAplicacion &) {
        return 0;
    }
    // A study the reader accepts is always writable, and the round trip is exact.
    const QByteArray escrito = EscribeW07(estudio);
    if (!(LeeW07(escrito) == estudio) || EscribeW07(LeeW07(escrito)) != escrito)
        std::abort();
    return 0;
}
