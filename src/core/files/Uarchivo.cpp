/*
 * Converts a study to and from a sequence of CP1252 values, each ended by CR LF, and saves or
 * opens that sequence as a file. Writing and reading follow the same order: five general values,
 * the column headings, the row labels, then the cells column by column; a change to one side needs
 * the same change in the other. Conversion is kept apart from the disk, so GuardaW07 has all its
 * bytes before it opens anything and AbreW07 parses only after a complete read. Failures on disk
 * are turned from errno into ErrorAplicacion messages by ErrorDeArchivo.
 */
#include "core/files/Uarchivo.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <new>
#include <optional>

namespace {
// One slot for the whole process, filled and emptied by SimulaFalloEscritura and consulted by
// GuardaW07. The destructor empties it rather than restoring an earlier code, so use one instance
// at a time.
std::optional<int> falloSimulado;

constexpr char Cr = '\r';
constexpr char Lf = '\n';
constexpr char CtrlZ = 26;

// Counts outside what the reader holds; the writer refuses them with the same words.
void compruebaCuentas(int condiciones, int replicaciones)
{
    using namespace Limites;
    if (condiciones < MinCondicionesArchivo || condiciones > MaxCondicionesArchivo)
        throw ErrorAplicacion(
            QStringLiteral("El número de condiciones de almacenaje-tiempo (%1) está fuera de rango, de %2 a %3.")
                .arg(condiciones).arg(MinCondicionesArchivo).arg(MaxCondicionesArchivo));
    if (replicaciones < MinReplicacionesArchivo || replicaciones > MaxReplicacionesArchivo)
        throw ErrorAplicacion(
            QStringLiteral("El número de valoraciones replicaciones (%1) está fuera de rango, de %2 a %3.")
                .arg(replicaciones).arg(MinReplicacionesArchivo).arg(MaxReplicacionesArchivo));
}

// The values of the file one after another, by the reading rules of the format.
class LectorValores {
public:
    explicit LectorValores(const QByteArray &datos) : datos_(datos) {}

    // A value runs up to a CR, a Ctrl-Z or the end of the data. "A", CR, LF, "B", Ctrl-Z, "C"
    // gives "A", then "B", and empty text from then on: nothing after a Ctrl-Z is read.
    QString siguiente()
    {
        if (fin_)
            return {};
        const qsizetype n = datos_.size();
        qsizetype i = pos_;
        while (i < n && datos_[i] != Cr && datos_[i] != CtrlZ)
            ++i;
        const QByteArray valor = datos_.sliced(pos_, i - pos_);
        if (i == n || datos_[i] == CtrlZ) {
            fin_ = true;
        } else {
            pos_ = i + 1;
            // The LF is skipped only right after a CR; any other LF stays part of the value.
            if (pos_ < n && datos_[pos_] == Lf)
                ++pos_;
        }
        return DesdeCp1252(valor);
    }

private:
    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray &datos_;
    qsizetype pos_ = 0;
    bool fin_ = false;
};

// Collects the values in file order, each with the place it comes from for messages.
class EscritorValores {
public:
    void agrega(const QString &valor, const QString &lugar)
    {
        // CR and Ctrl-Z would end the value early when read back and shift or drop all that follow
        // it. An LF is let through because the reader keeps it.
        for (QChar c : valor)
            if (c == QLatin1Char(Cr) || c == QChar(CtrlZ) || !CabeEnCp1252(c))
                throw ErrorAplicacion(
                    QStringLiteral("No se puede guardar el estudio: %1 contiene un carácter que el archivo no admite.")
                        .arg(lugar));
        bytes_ += HaciaCp1252(valor);
        bytes_ += "\r\n";
    }
    void agregaCelda(const TRejilla &rejilla, int columna, int fila)
    {
        agrega(rejilla.celda(columna, fila),
               QStringLiteral("la celda de la columna %1, fila %2 de la rejilla").arg(columna).arg(fila));
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// errno as the failing call left it, or a plain I/O error when the call left none.
int codigoSistema()
{
    return errno != 0 ? errno : EIO;
}

bool soloLectura(const QFileInfo &info)
{
    // The mode's write bits as well as access(): a file with none stays read-only for root.
    constexpr auto escritura = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & escritura);
}

void compruebaNombre(const QString &ruta)
{
    // The last test catches a path ending in a slash, such as "datos/", which names a folder and
    // no file.
    if (ruta.isEmpty() || ruta.contains(QChar(0)) || QFileInfo(ruta).fileName().isEmpty())
        throw ErrorDeArchivo(EINVAL);
}
} // namespace

QByteArray EscribeW07(const TEstudio &estudio)
{
    const int n = StrToInt(estudio.econdicion);
    const int r = StrToInt(estudio.ereplica);
    compruebaCuentas(n, r);
    const TRejilla &rejilla = estudio.stgdatos;
    // The loops below take their bounds from n and r, so the grid must have the matching size
    // before any cell is asked for.
    if (!rejilla.coincideCon(n, r))
        throw ErrorAplicacion(QStringLiteral(
            "No se puede guardar el estudio: la rejilla no coincide con el número de condiciones"
            " de almacenaje-tiempo y de valoraciones replicaciones."));

    EscritorValores w;
    w.agrega(estudio.emetodo, QStringLiteral("el nombre del método"));
    w.agrega(estudio.eanalista, QStringLiteral("el nombre del analista"));
    w.agrega(estudio.efecha, QStringLiteral("la fecha"));
    // The counts are written as the study's own text, not rebuilt from the numbers n and r.
    w.agrega(estudio.econdicion, QStringLiteral("el número de condiciones de almacenaje-tiempo"));
    w.agrega(estudio.ereplica, QStringLiteral("el número de valoraciones replicaciones"));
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

// The counts decide how many values follow. With 4 columns from ColumnaInicial to ultima and r =
// 3, the file holds 5 + 4 + 3 + 12 = 24 values. Past the end of the data the reader gives empty
// text, so cells missing there are set empty.
TEstudio LeeW07(const QByteArray &bytes)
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
    // Must come before the grid is sized, so that numbers read from the file cannot ask for a grid
    // of any size.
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
    return e;
}

void GuardaW07(const TEstudio &estudio, const QString &ruta)
{
    const QByteArray bytes = EscribeW07(estudio); // refusals come before the disk is touched
    compruebaNombre(ruta);
    const QFileInfo info(ruta);
    // Checked here because replacing a file by a rename depends on the rights on the folder, not
    // on those of the old file.
    if (info.isDir() || (info.exists() && soloLectura(info)))
        throw ErrorDeArchivo(EACCES);

    // QSaveFile writes to a temporary file and puts it in the target's place only at commit(), so
    // each throw before that leaves the old file as it was.
    QSaveFile archivo(ruta);
    errno = 0;
    if (!archivo.open(QIODevice::WriteOnly))
        throw ErrorDeArchivo(codigoSistema());
    if (falloSimulado) {
        // Half the bytes really reach the temporary file, so the simulated failure goes through
        // the same cancelling as a real one.
        archivo.write(bytes.first(bytes.size() / 2));
        archivo.flush();
        archivo.cancelWriting();
        throw ErrorDeArchivo(*falloSimulado);
    }
    errno = 0;
    // The flush pushes out what is still buffered, so that a full disk shows up here, with its
    // errno, and not first at commit().
    if (archivo.write(bytes) != bytes.size() || !archivo.flush()) {
        // Taken before cancelWriting(), whose own system calls may change errno.
        const int codigo = codigoSistema();
        archivo.cancelWriting();
        throw ErrorDeArchivo(codigo);
    }
    errno = 0;
    if (!archivo.commit())
        throw ErrorDeArchivo(codigoSistema());
}

TEstudio AbreW07(const QString &ruta)
{
    compruebaNombre(ruta);
    if (QFileInfo(ruta).isDir())
        throw ErrorDeArchivo(EACCES);
    QFile archivo(ruta);
    errno = 0;
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorDeArchivo(codigoSistema());
    errno = 0;
    try {
        const QByteArray bytes = archivo.readAll();
        // readAll() reports no failure by itself: it returns what it got. Without this test a
        // partial read would be parsed as a shorter study.
        if (archivo.error() != QFileDevice::NoError)
            throw ErrorDeArchivo(codigoSistema());
        TEstudio e = LeeW07(bytes);
        // LeeW07 sees only bytes, so the path is filled in here.
        e.archivo = ruta;
        return e;
    } catch (const std::bad_alloc &) { // a file far larger than any study
        // ENOMEM has no case of its own in ErrorDeArchivo and comes out as "I/O error" with its
        // number.
        throw ErrorDeArchivo(ENOMEM);
    }
}

// Builds the error and leaves the throwing to the caller. Several codes share one message; any
// code not listed keeps its number in the text, as EIO does.
ErrorAplicacion ErrorDeArchivo(int codigo)
{
    switch (codigo) {
    case ENOENT:
    case ENOTDIR:
        return ErrorAplicacion(QStringLiteral("File not found"));
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
    case ELOOP:
        return ErrorAplicacion(QStringLiteral("Invalid filename"));
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ErrorAplicacion(QStringLiteral("File access denied"));
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorAplicacion(QStringLiteral("Disk full"));
    default:
        return ErrorAplicacion(QStringLiteral("I/O error %1").arg(codigo));
    }
}

SimulaFalloEscritura::SimulaFalloEscritura(int codigo)
{
    falloSimulado = codigo;
}

SimulaFalloEscritura::~SimulaFalloEscritura()
{
    falloSimulado.reset();
}
