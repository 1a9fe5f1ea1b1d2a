#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/Cp1252.h"

namespace {

constexpr char Cr = '\r';
constexpr char Lf = '\n';
constexpr char CtrlZ = 26;

// Counts outside what the reader holds; the writer refuses them with the same words.
void compruebaCuentas(int condiciones, int replicaciones)
{
    using namespace Limites;
    if (condiciones < MinCondicionesArchivo || condiciones > MaxCondicionesArchivo)
        throw ErrorAplicacion(
            Mensajes::CondicionesDelArchivo
                .arg(condiciones).arg(MinCondicionesArchivo).arg(MaxCondicionesArchivo));
    if (replicaciones < MinReplicacionesArchivo || replicaciones > MaxReplicacionesArchivo)
        throw ErrorAplicacion(
            Mensajes::ReplicacionesDelArchivo
                .arg(replicaciones).arg(MinReplicacionesArchivo).arg(MaxReplicacionesArchivo));
}

// The values of the file one after another, by the reading rules of the format: the
// data end at the first Ctrl-Z or at the end of the bytes, and every value asked for
// past that is empty. Every line ends the way the file's first line ends (CR LF, CR or
// LF); a line read that ends another way refuses the file, since its values would
// land in other cells. A CR at the very end of CR LF data ends its line.
class LectorValores {
public:
    explicit LectorValores(const QByteArray &datos) : datos_(datos), fin_(finDeDatos(datos))
    {
        const qsizetype i = finDeValor(0);
        if (i < fin_)
            clase_ = claseEn(i);
    }

    QString siguiente()
    {
        if (pos_ >= fin_)
            return {};
        const qsizetype i = finDeValor(pos_);
        const QByteArray valor = datos_.sliced(pos_, i - pos_);
        ++linea_;
        if (i == fin_) {
            cortado_ = true; // a last value with no line end: the file may end inside it
            pos_ = fin_;
        } else {
            const Clase c = claseEn(i);
            if (c != clase_) {
                if (clase_ != Clase::CrLf || c != Clase::Cr || i + 1 != fin_)
                    throw ErrorAplicacion(Mensajes::FinesDeLineaMezclados.arg(linea_));
                cortado_ = true; // its LF is missing
            }
            pos_ = i + (c == Clase::CrLf ? 2 : 1);
        }
        return DesdeCp1252(valor);
    }

    // Whether a value read ended at the end of the data instead of at a line end.
    bool cortado() const { return cortado_; }

private:
    enum class Clase { CrLf, Cr, Lf };

    static qsizetype finDeDatos(const QByteArray &datos)
    {
        const qsizetype z = datos.indexOf(CtrlZ);
        return z < 0 ? datos.size() : z;
    }

    qsizetype finDeValor(qsizetype desde) const
    {
        qsizetype i = desde;
        while (i < fin_ && datos_[i] != Cr && datos_[i] != Lf)
            ++i;
        return i;
    }

    Clase claseEn(qsizetype i) const
    {
        if (datos_[i] == Lf)
            return Clase::Lf;
        return i + 1 < fin_ && datos_[i + 1] == Lf ? Clase::CrLf : Clase::Cr;
    }

    const QByteArray &datos_;
    const qsizetype fin_;
    Clase clase_ = Clase::CrLf;
    qsizetype pos_ = 0;
    int linea_ = 0;
    bool cortado_ = false;
};

// Collects the values in file order, each with the place it comes from for messages.
class EscritorValores {
public:
    void agrega(const QString &valor, const QString &lugar)
    {
        for (QChar c : valor)
            if (c == QLatin1Char(Cr) || c == QLatin1Char(Lf) || c == QChar(CtrlZ) || !CabeEnCp1252(c))
                throw ErrorAplicacion(
                    Mensajes::CaracterNoAdmitido
                        .arg(lugar));
        bytes_ += HaciaCp1252(valor);
        bytes_ += "\r\n";
    }
    void agregaCelda(const TRejilla &rejilla, int columna, int fila)
    {
        agrega(rejilla.celda(columna, fila),
               Mensajes::LugarCelda.arg(columna).arg(fila));
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

} // namespace

QByteArray EscribeW07(const TEstudio &estudio)
{
    const int n = StrToInt(estudio.econdicion);
    const int r = StrToInt(estudio.ereplica);
    compruebaCuentas(n, r);
    const TRejilla &rejilla = estudio.stgdatos;
    if (!rejilla.coincideCon(n, r))
        throw ErrorAplicacion(Mensajes::RejillaNoCoincide);

    EscritorValores w;
    w.agrega(estudio.emetodo, Mensajes::LugarMetodo);
    w.agrega(estudio.eanalista, Mensajes::LugarAnalista);
    w.agrega(estudio.efecha, Mensajes::LugarFecha);
    w.agrega(estudio.econdicion, Mensajes::LugarCondiciones);
    w.agrega(estudio.ereplica, Mensajes::LugarReplicaciones);
    const int ultima = TRejilla::ColumnaCondicion(n);
    for (int c = TRejilla::ColumnaInicial; c <= ultima; ++c)
        w.agregaCelda(rejilla, c, TRejilla::FilaEncabezados);
    for (int f = 1; f <= r; ++f)
        w.agregaCelda(rejilla, TRejilla::ColumnaEtiquetas, f);
    for (int c = TRejilla::ColumnaInicial; c <= ultima; ++c)
        for (int f = 1; f <= r; ++f)
            w.agregaCelda(rejilla, c, f);
    return w.bytes();
}

TEstudio LeeW07(const QByteArray &bytes, bool *cortado)
{
    LectorValores l(bytes);
    TEstudio e;
    e.emetodo = l.siguiente();
    e.eanalista = l.siguiente();
    e.efecha = l.siguiente();
    e.econdicion = l.siguiente();
    e.ereplica = l.siguiente();
    const int n = StrToInt(e.econdicion);
    const int r = StrToInt(e.ereplica);
    compruebaCuentas(n, r);

    TRejilla rejilla; // only the file's cells: no generated headings
    rejilla.fijaTamano(TRejilla::ColumnasPara(n), TRejilla::FilasPara(r));
    const int ultima = TRejilla::ColumnaCondicion(n);
    for (int c = TRejilla::ColumnaInicial; c <= ultima; ++c)
        rejilla.fijaCelda(c, TRejilla::FilaEncabezados, l.siguiente());
    for (int f = 1; f <= r; ++f)
        rejilla.fijaCelda(TRejilla::ColumnaEtiquetas, f, l.siguiente());
    // Time zero, then each condition column by column.
    for (int c = TRejilla::ColumnaInicial; c <= ultima; ++c)
        for (int f = 1; f <= r; ++f)
            rejilla.fijaCelda(c, f, l.siguiente());
    e.stgdatos = rejilla;
    if (cortado)
        *cortado = l.cortado();
    return e;
}

QByteArray BytesAGuardar(const TEstudio &estudio)
{
    const QByteArray bytes = EscribeW07(estudio);
    if (bytes.size() > Limites::BytesArchivo)
        throw ErrorAplicacion(
            Mensajes::EstudioDemasiadoGrande
                .arg(bytes.size())
                .arg(Limites::BytesArchivo));
    return bytes;
}

QString GuardaW07(const TEstudio &estudio, const QString &ruta)
{
    return GuardaBytes(BytesAGuardar(estudio), ruta); // refusals come before the disk is touched
}

TEstudio AbreW07(const QString &ruta, QString *aviso)
{
    bool cortado = false;
    TEstudio e = LeeW07(LeeBytes(ruta), &cortado);
    e.archivo = ruta;
    if (aviso)
        *aviso = cortado ? Mensajes::ArchivoSinFinDeLinea.arg(CitaEnMensaje(ruta)) : QString();
    return e;
}
