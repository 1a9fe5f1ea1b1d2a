#include "core/registro/AlmacenSqlite.h"
#include "core/comun/TextosAncla.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/CausasRegistro.h"
#include "core/registro/ErrorRegistro.h"
#include "core/registro/ReintentosSqlite.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QTemporaryFile>
#include <QUrl>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <map>
#include <optional>
#include <tuple>
#include <unistd.h>

namespace {
// The SQLite header: its magic text, and the big-endian user_version and application_id.
constexpr qsizetype TamanoCabecera = 100;
constexpr qsizetype PosicionVersion = 60;
constexpr qsizetype PosicionIdAplicacion = 68;
// The length is given because the sixteenth byte is a zero, which a plain C string would lose.
const QByteArray MagiaSqlite("SQLite format 3\0", 16);

// creaEsquema puts its triggers on the tables listed here, so a table added to Definiciones alone
// would accept UPDATE and DELETE.
const char *const Tablas[] = {"esquema", "entradas", "cambios", "contenidos"};

const char *const Definiciones[] = {
    "CREATE TABLE esquema (version INTEGER PRIMARY KEY, entrada INTEGER NOT NULL)",
    "CREATE TABLE entradas (secuencia INTEGER PRIMARY KEY, instante TEXT NOT NULL, desplazamiento INTEGER NOT NULL,"
    " usuario TEXT NOT NULL, estacion TEXT NOT NULL, accion TEXT NOT NULL, contenido_anterior TEXT NOT NULL,"
    " contenido TEXT NOT NULL, detalles TEXT NOT NULL, huella_anterior TEXT NOT NULL, huella TEXT NOT NULL)",
    "CREATE INDEX entradas_contenido ON entradas (contenido)",
    "CREATE INDEX entradas_contenido_anterior ON entradas (contenido_anterior)",
    "CREATE TABLE cambios (entrada INTEGER NOT NULL, orden INTEGER NOT NULL, lugar TEXT NOT NULL,"
    " anterior TEXT NOT NULL, nuevo TEXT NOT NULL, PRIMARY KEY (entrada, orden)) WITHOUT ROWID",
    "CREATE TABLE contenidos (huella TEXT PRIMARY KEY, entrada INTEGER NOT NULL, bytes BLOB NOT NULL)",
    "CREATE INDEX contenidos_entrada ON contenidos (entrada, huella)",
    // A file's entries found without reading the whole record (records made before it scan).
    "CREATE INDEX entradas_ruta ON entradas (CASE WHEN json_valid(detalles) THEN json_extract(detalles, '$.ruta') END)",
    // An action's entries (the accounts', the criteria's) likewise.
    "CREATE INDEX entradas_accion ON entradas (accion)",
};

// The expression entradas_ruta covers, written as the index writes it.
const char *const ExpresionRuta = "(CASE WHEN json_valid(detalles) THEN json_extract(detalles, '$.ruta') END)";

// The account the process runs as: the system's name for it, not the environment's.
QString usuarioDelSistema()
{
    if (const passwd *p = getpwuid(geteuid()); p && p->pw_name)
        return QString::fromLocal8Bit(p->pw_name);
    // An account without an entry in the user database is given by its number.
    return QString::number(geteuid());
}

// The files this process has a connection open on, by device and inode. Closing any other
// descriptor of such a file drops every POSIX lock the process holds on it, SQLite's
// included (another process could then take the record's WAL away under a reader); so a
// header is read apart only from a file no connection here holds, and under this lock.
QMutex candadoAbiertos;
std::map<std::pair<dev_t, ino_t>, int> abiertos;

std::optional<std::pair<dev_t, ino_t>> nodoDe(const QString &ruta)
{
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return std::nullopt;
    return std::pair{datos.st_dev, datos.st_ino};
}

// RelojDePrueba's shift of the clock, in milliseconds.
QAtomicInteger<qint64> desfaseReloj;

constexpr char MarcaCreando[] = ".creando-";
constexpr qsizetype LetrasCreando = 6; // QTemporaryFile's XXXXXX

// What a creation killed halfway left beside the record (the file being made, and its
// journal): removed unless a live creation holds it locked.
void quitaCreacionesMuertas(const QString &carpeta, const QString &nombre)
{
    const QString prefijo = QLatin1Char('.') + nombre + QLatin1String(MarcaCreando);
    const QDir dir(carpeta);
    for (const QString &resto : dir.entryList({prefijo + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (resto.size() != prefijo.size() + LetrasCreando)
            continue; // a journal: goes with its file
        const QByteArray ruta = QFile::encodeName(dir.filePath(resto));
        const int fd = ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            for (const char *cola : {"", "-wal", "-shm", "-journal"})
                ::unlink((ruta + cola).constData());
        }
        ::close(fd);
    }
}

void sincronizaCarpeta(const QString &carpeta)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        while (::fsync(fd) != 0 && errno == EINTR) {
        }
        ::close(fd);
    }
}
} // namespace

void SincronizaCarpeta(const QString &carpeta) { sincronizaCarpeta(carpeta); }

AlmacenSqlite::AlmacenSqlite(const TDireccionRegistro &direccion)
    : AlmacenSql(direccion, QStringLiteral("QSQLITE"), QString())
{
}

AlmacenSqlite::~AlmacenSqlite()
{
    // Before the connection closes.
    for (auto &[sql, p] : preparadas_)
        sqlite3_finalize(p.sentencia);
    if (!anotado_)
        return;
    const QMutexLocker candado(&candadoAbiertos);
    if (const auto i = abiertos.find({dispositivo_, nodo_}); i != abiertos.end() && --i->second == 0)
        abiertos.erase(i);
}

class AlmacenSqlite::FilasSqlite final : public Filas {
public:
    FilasSqlite(const AlmacenSqlite &almacen, sqlite3_stmt *sentencia, Preparada *preparada)
        : almacen_(almacen), sentencia_(sentencia), preparada_(preparada)
    {
    }
    ~FilasSqlite() override
    {
        sqlite3_reset(sentencia_);
        sqlite3_clear_bindings(sentencia_);
        if (preparada_)
            preparada_->enUso = false;
        else
            sqlite3_finalize(sentencia_);
    }
    bool siguiente() override
    {
        const int r = sqlite3_step(sentencia_);
        if (r == SQLITE_ROW)
            return true;
        if (r != SQLITE_DONE)
            almacen_.fallaSqlite(sqlite3_db_handle(sentencia_));
        return false;
    }
    qint64 entero(int columna) const override { return sqlite3_column_int64(sentencia_, columna); }
    QByteArrayView texto(int columna) const override
    {
        // A text's bytes are its UTF-8 as stored.
        const auto *datos = static_cast<const char *>(sqlite3_column_blob(sentencia_, columna));
        return QByteArrayView(datos, sqlite3_column_bytes(sentencia_, columna));
    }
    bool nula(int columna) const override { return sqlite3_column_type(sentencia_, columna) == SQLITE_NULL; }

private:
    const AlmacenSqlite &almacen_;
    sqlite3_stmt *sentencia_;
    Preparada *preparada_;
};

QString AlmacenSqlite::rutaIndexada()
{
    if (!rutaIndexada_) {
        const auto f = filas(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'entradas_ruta'"));
        rutaIndexada_ = f->siguiente();
    }
    return *rutaIndexada_ ? QString::fromLatin1(ExpresionRuta) : QString();
}

sqlite3 *AlmacenSqlite::manejador() const
{
    const QVariant v = bd().driver() ? bd().driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

void AlmacenSqlite::fallaSqlite(sqlite3 *bd) const
{
    falla(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(bd)), QSqlError::StatementError,
                    QString::number(sqlite3_extended_errcode(bd))));
}

std::unique_ptr<AlmacenSql::Filas> AlmacenSqlite::filas(const QString &sql, const QVariantList &valores)
{
    sqlite3 *bd = manejador();
    if (!bd)
        return AlmacenSql::filas(sql, valores);
    Preparada *preparada = &preparadas_[sql];
    sqlite3_stmt *sentencia = preparada->enUso ? nullptr : preparada->sentencia;
    if (!sentencia) {
        const QByteArray texto = ConPrefijo(sql, QString()).toUtf8();
        if (sqlite3_prepare_v3(bd, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &sentencia, nullptr)
            != SQLITE_OK)
            fallaSqlite(bd);
        if (preparada->enUso)
            preparada = nullptr; // the one kept is being read: this one goes with its rows
        else
            preparada->sentencia = sentencia;
    }
    if (preparada)
        preparada->enUso = true;
    auto f = std::make_unique<FilasSqlite>(*this, sentencia, preparada);
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant &v = valores[i];
        int r = SQLITE_OK;
        // As Qt SQL binds them: a null text or bytes is NULL.
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull())
            || (v.typeId() == QMetaType::QByteArray && v.toByteArray().isNull())) {
            r = sqlite3_bind_null(sentencia, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                r = sqlite3_bind_int64(sentencia, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                r = sqlite3_bind_double(sentencia, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                r = sqlite3_bind_blob64(sentencia, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                r = sqlite3_bind_text64(sentencia, i + 1, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                        SQLITE_UTF8);
            }
            }
        }
        if (r != SQLITE_OK)
            fallaSqlite(bd);
    }
    return f;
}

void AlmacenSqlite::conecta(const QString &ruta, Modo modo)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ErrorRegistro(MensajesRegistro::SinControlador.arg(direccion(), QStringLiteral("SQLite"),
                                                                   QStringLiteral("libqt6sql6-sqlite")));
    InstalaReintentosSqlite(); // an interrupted sync made again, before the first connection
    QSqlDatabase b = bd();
    QStringList opciones{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaBloqueo)};
    if (modo != Modo::Escritura)
        opciones << QStringLiteral("QSQLITE_OPEN_READONLY");
    if (modo == Modo::Inmutable) {
        // Read as the file stands, without the locks and the index beside it: a record on
        // a read-only mount has no writer, so nothing of it is missed.
        opciones << QStringLiteral("QSQLITE_OPEN_URI");
        b.setDatabaseName(QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(ruta, "/"))
                          + QStringLiteral("?immutable=1"));
    } else {
        b.setDatabaseName(ruta);
    }
    b.setConnectOptions(opciones.join(QLatin1Char(';')));
    {
        const QMutexLocker candado(&candadoAbiertos);
        if (!b.open())
            falla(b.lastError());
        ruta_ = ruta;
        if (const auto nodo = nodoDe(ruta)) {
            std::tie(dispositivo_, nodo_) = *nodo;
            ++abiertos[*nodo];
            anotado_ = true;
        }
    }
    // Every commit on disk before it returns: the file is replaced only after it.
    ejecutaDirecto(QStringLiteral("PRAGMA synchronous = FULL"));
}

void AlmacenSqlite::creaEsquema(const QJsonObject &detalles)
{
    ejecutaDirecto(QStringLiteral("PRAGMA application_id = %1").arg(IdAplicacion));
    ejecutaDirecto(QStringLiteral("PRAGMA user_version = %1").arg(VersionEsquema));
    // Readers never wait for a writer, and a commit is one write to the log.
    ejecutaDirecto(QStringLiteral("PRAGMA journal_mode = WAL"));
    empiezaAnexo();
    for (const char *d : Definiciones)
        ejecutaDirecto(QLatin1String(d));
    for (const char *t : Tablas)
        for (const char *operacion : {"UPDATE", "DELETE"})
            ejecutaDirecto(QStringLiteral("CREATE TRIGGER %1_sin_%2 BEFORE %3 ON %1 BEGIN SELECT RAISE(ABORT, '%4'); END")
                               .arg(QLatin1String(t), QString::fromLatin1(operacion).toLower(), QLatin1String(operacion),
                                    MensajesRegistro::SinCambiosNiBorrados));
    anexaCreacion(VersionEsquema, Accion::CreacionRegistro, detalles);
    if (!bd().commit())
        falla(bd().lastError());
}

std::unique_ptr<AlmacenSqlite> AlmacenSqlite::abre(const TDireccionRegistro &direccion, bool creaSiFalta,
                                                   bool soloLectura)
{
    const QFileInfo info(direccion.ruta);
    if (!creaSiFalta && !info.exists() && !info.isSymLink())
        return nullptr;
    crea(direccion);
    std::unique_ptr<AlmacenSqlite> almacen(new AlmacenSqlite(direccion));
    try {
        almacen->conecta(direccion.ruta, soloLectura ? Modo::Lectura : Modo::Escritura);
        almacen->compruebaVersion();
    } catch (const ErrorRegistro &) {
        if (!soloLectura)
            throw;
        almacen.reset(new AlmacenSqlite(direccion));
        almacen->conecta(direccion.ruta, Modo::Inmutable);
        almacen->compruebaVersion();
    }
    return almacen;
}

bool AlmacenSqlite::crea(const TDireccionRegistro &direccion, const QJsonObject &detalles)
{
    const QString &ruta = direccion.ruta;
    const QFileInfo info(ruta);
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile())
            throw ErrorRegistro(MensajesRegistro::NoEsArchivoRegistro.arg(direccion.mostrada()));
        // Read, never opened as a database, until its header says it is a record; a file
        // a connection here holds was read so when it opened.
        const QMutexLocker candado(&candadoAbiertos);
        if (const auto nodo = nodoDe(ruta); nodo && abiertos.contains(*nodo))
            return false;
        QByteArray cabecera;
        {
            QFile archivo(ruta);
            if (!archivo.open(QIODevice::ReadOnly))
                throw ErrorRegistro(MensajesRegistro::NoConecta.arg(direccion.mostrada(), archivo.errorString()));
            cabecera = archivo.read(TamanoCabecera);
        }
        if (cabecera.size() < TamanoCabecera || !cabecera.startsWith(MagiaSqlite)
            || qFromBigEndian<quint32>(cabecera.constData() + PosicionIdAplicacion) != IdAplicacion)
            throw ErrorRegistro(MensajesRegistro::NoEsRegistro.arg(direccion.mostrada()));
        const auto version = qFromBigEndian<qint32>(cabecera.constData() + PosicionVersion);
        if (version > VersionEsquema)
            throw ErrorRegistro(
                MensajesRegistro::EsquemaMasNuevo.arg(direccion.mostrada()).arg(version).arg(VersionEsquema));
        return false;
    }
    const QString carpeta = info.absolutePath();
    if (!QDir().mkpath(carpeta))
        throw ErrorRegistro(MensajesRegistro::NoSeCreaCarpeta.arg(direccion.mostrada()));
    quitaCreacionesMuertas(carpeta, info.fileName());
    QTemporaryFile temporal(carpeta + QStringLiteral("/.") + info.fileName() + QLatin1String(MarcaCreando)
                            + QStringLiteral("XXXXXX"));
    if (!temporal.open())
        throw ErrorRegistro(MensajesRegistro::NoConecta.arg(direccion.mostrada(), temporal.errorString()));
    // Held while the record is made, so no other start takes it for a dead one.
    ::flock(temporal.handle(), LOCK_EX | LOCK_NB);
    {
        AlmacenSqlite nuevo(direccion);
        nuevo.conecta(temporal.fileName());
        nuevo.creaEsquema(detalles);
    }
    // A link never replaces a file: of two processes creating at once, one wins and
    // the other opens its record.
    int enlazado;
    do
        enlazado = ::link(QFile::encodeName(temporal.fileName()).constData(), QFile::encodeName(ruta).constData());
    while (enlazado != 0 && errno == EINTR);
    if (enlazado != 0) {
        if (errno == EEXIST)
            return crea(direccion, detalles);
        throw ErrorRegistro(
            MensajesRegistro::NoConecta.arg(direccion.mostrada(), QString::fromLocal8Bit(strerror(errno))));
    }
    sincronizaCarpeta(carpeta);
    return true;
}

TAnclaRegistro AlmacenSqlite::copiaEn(const QString &ruta)
{
    TAnclaRegistro ancla;
    enUnaVista([&] {
        // The head first: the backup then reads the snapshot that read started.
        ancla = AnclaDe(*this);
        const QVariant manejador = bd().driver()->handle();
        sqlite3 *origen = manejador.isValid() && qstrcmp(manejador.typeName(), "sqlite3*") == 0
            ? *static_cast<sqlite3 *const *>(manejador.constData())
            : nullptr;
        if (!origen)
            throw ErrorRegistro(MensajesCopia::FalloEscritura.arg(QStringLiteral("sin conexión SQLite")));
        sqlite3 *destino = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &destino,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(destino, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup *copia = sqlite3_backup_init(destino, "main", origen, "main");
            if (!copia) {
                rc = sqlite3_errcode(destino);
            } else {
                rc = sqlite3_backup_step(copia, -1);
                const int fin = sqlite3_backup_finish(copia);
                rc = rc == SQLITE_DONE ? fin : rc;
            }
        }
        const QString causa = rc == SQLITE_OK ? QString()
            : destino                         ? QString::fromUtf8(sqlite3_errmsg(destino))
                                              : QString::fromUtf8(sqlite3_errstr(rc));
        if (sqlite3_close(destino) != SQLITE_OK && rc == SQLITE_OK)
            rc = SQLITE_IOERR;
        if (rc != SQLITE_OK)
            throw ErrorRegistro(
                MensajesCopia::FalloEscritura.arg(causa.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : causa));
    });
    return ancla;
}

void AlmacenSqlite::empiezaAnexo()
{
    struct stat datos {};
    const bool mismo = ::stat(QFile::encodeName(ruta_).constData(), &datos) == 0
        && datos.st_dev == dispositivo_ && datos.st_ino == nodo_;
    if (nodo_ != 0 && !mismo)
        throw ErrorRegistro(MensajesAncla::Rechazo.arg(direccion(), MensajesAncla::CausaArchivoCambiado));
    ejecutaDirecto(QStringLiteral("BEGIN IMMEDIATE"));
}

// WAL: a read transaction sees the file as the first read found it.
void AlmacenSqlite::empiezaLectura() { ejecutaDirecto(QStringLiteral("BEGIN")); }

AlmacenSql::TSello AlmacenSqlite::sello()
{
    return TSello{InstanteUtc(QDateTime::currentMSecsSinceEpoch() + desfaseReloj.loadRelaxed()), usuarioDelSistema()};
}

RelojDePrueba::RelojDePrueba(qint64 desfaseMs) : desfase_(desfaseMs) { desfaseReloj.fetchAndAddRelaxed(desfase_); }
RelojDePrueba::~RelojDePrueba() { desfaseReloj.fetchAndSubRelaxed(desfase_); }

QString AlmacenSqlite::causaDe(const QSqlError &error) const { return CausaSqlite(error); }

std::optional<QString> AlmacenSqlite::dueno()
{
    // The file's owner on the system, who can do anything to it anyway.
    struct stat info;
    if (::stat(QFile::encodeName(direccion_.ruta).constData(), &info) != 0 || info.st_uid != geteuid())
        return std::nullopt;
    return usuarioDelSistema();
}

bool AlmacenSqlite::esBloqueo(const QSqlError &error) const
{
    // SQLITE_BUSY and SQLITE_LOCKED, plain or extended.
    bool ok = false;
    // The low byte of an extended code is its plain code: 517 & 0xff is 5, a busy file. Text that
    // is not a number leaves ok false and counts as no lock.
    const int codigo = error.nativeErrorCode().toInt(&ok);
    return ok && ((codigo & 0xff) == 5 || (codigo & 0xff) == 6);
}
