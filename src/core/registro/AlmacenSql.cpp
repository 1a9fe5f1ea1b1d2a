/*
 * Keeps a record of entries in an SQL database, where each entry carries the digest of the one
 * before it, so the entries form a chain. The AlmacenRegistro methods build lists, lineages and
 * content sets from one-item lookups, and AlmacenSql answers the same questions with fewer, larger
 * queries. Appending goes through anexaCon, which opens a transaction, takes the stamp, lets the
 * caller decide the entries, writes them with escribe and commits, or rolls back on an empty
 * decision or an exception. Reading goes mostly through lee, which loads entries and then attaches
 * their changes. Statements run through ejecuta share one cached query object per SQL text, so a
 * result must be used up or finished before the same text runs again.
 */
#include "core/registro/AlmacenSql.h"
#include "core/registro/Cuentas.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/ErrorRegistro.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlError>
#include <QSqlRecord>
#include <QScopedValueRollback>
#include <QSysInfo>
#include <algorithm>
#include <limits>

namespace {
// Rows read at a time, so a large record is never held whole in memory.
constexpr int Pagina = 2000;

// The order matters twice: leeEntrada reads these columns by position, and escribe binds its
// eleven values in the same order. A column added or moved here has to change in both.
const char *const ColumnasEntrada = "secuencia, instante, desplazamiento, usuario, estacion, accion, "
                                    "contenido_anterior, contenido, detalles, huella_anterior, huella";

// A text as a bound value: never a null QString, which would bind as NULL.
QVariant texto(const QString &s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// Leaves cambios empty, since those rows live in another table; lee and recorre attach them
// afterwards.
TEntrada leeEntrada(const AlmacenSql::Filas &f)
{
    TEntrada e;
    e.secuencia = f.entero(0);
    e.instante = f.cadena(1);
    e.desplazamiento = int(f.entero(2));
    e.usuario = f.cadena(3);
    e.estacion = f.cadena(4);
    e.accion = f.cadena(5);
    e.contenidoAnterior = f.cadena(6);
    e.contenido = f.cadena(7);
    e.detalles = f.cadena(8);
    e.huellaAnterior = f.cadena(9);
    e.huella = f.cadena(10);
    return e;
}

// Reads four consecutive columns: orden, lugar, anterior and nuevo. With primera = 1, column 0
// stays free for the entry number that the caller uses to find the owner.
TCambio leeCambio(const AlmacenSql::Filas &f, int primera)
{
    return TCambio{int(f.entero(primera)), f.cadena(primera + 1), f.cadena(primera + 2), f.cadena(primera + 3)};
}

// A file's entries of the actions of state, through the expression its index covers.
const char *const DondeRuta = "accion IN (?, ?, ?) AND %1 = ?";

// Both arguments go in through a single arg call, so a percent sign inside donde is not taken for
// a placeholder. The {e} marks stay in the text until ConPrefijo replaces them just before
// preparing, so donde may hold them too.
QString consultaEntradas(const QString &donde)
{
    return QStringLiteral("SELECT %1 FROM {e}entradas WHERE %2 ORDER BY secuencia").arg(QLatin1String(ColumnasEntrada), donde);
}
} // namespace

// Seconds between local time and UTC at that very instant, so daylight saving is the one in force
// then and not now. One hour ahead of UTC gives 3600; a text that does not parse gives 0.
int DesplazamientoLocal(const QString &instante)
{
    const QDateTime utc = QDateTime::fromString(instante, Qt::ISODateWithMs);
    return utc.isValid() ? utc.toLocalTime().offsetFromUtc() : 0;
}

// The prefix becomes part of the SQL text and is not bound as a value. With the prefix "x_",
// "{e}entradas" becomes "x_entradas".
QString ConPrefijo(const QString &sql, const QString &prefijo)
{
    QString s = sql;
    return s.replace(QLatin1String("{e}"), prefijo);
}

// Has to name the same actions as AccionesDeEstado, which the searches by file use.
bool EsAccionDeEstado(const TEntrada &entrada)
{
    return EsAccion(entrada, Accion::Incorporacion) || EsAccion(entrada, Accion::Guardado)
        || EsAccion(entrada, Accion::CambioExterno);
}

namespace {
// The three question marks in DondeRuta and in the LIKE search of entradasDeRuta are filled from
// this list, so its length and theirs must change together.
const Accion AccionesDeEstado[] = {Accion::Incorporacion, Accion::Guardado, Accion::CambioExterno};

// Whether a state's entry names that file in its details.
bool esDeRuta(const TEntrada &e, const QString &ruta)
{
    // Details that are not a JSON object, or that lack the key, give an empty text here, which
    // equals ruta only when ruta is empty too.
    return QJsonDocument::fromJson(e.detalles.toUtf8()).object().value(QLatin1String("ruta")).toString() == ruta;
}
} // namespace

QList<TEntrada> AlmacenRegistro::entradasDeRuta(const QString &ruta)
{
    // Keyed by sequence number, so entries gathered one action after another come out in the order
    // of the record.
    QMap<qint64, TEntrada> todas;
    for (Accion a : AccionesDeEstado)
        for (const TEntrada &e : entradasDeAccion(a))
            if (esDeRuta(e, ruta))
                todas.insert(e.secuencia, e);
    return todas.values();
}

// Sorts and drops repeats before looking up, and leaves out numbers without an entry: {7, 3, 7}
// gives entry 3 and then entry 7.
QList<TEntrada> AlmacenRegistro::entradas(const QList<qint64> &secuencias)
{
    QList<qint64> orden = secuencias;
    std::sort(orden.begin(), orden.end());
    orden.erase(std::unique(orden.begin(), orden.end()), orden.end());
    QList<TEntrada> lista;
    for (qint64 s : orden)
        if (std::optional<TEntrada> e = entrada(s))
            lista << *e;
    return lista;
}

// An entry can match two of the digests, one as its content and another as its previous content;
// the map keeps it once and sorts by sequence number.
QList<TEntrada> AlmacenRegistro::entradasDeContenidos(const QStringList &huellas)
{
    QMap<qint64, TEntrada> todas;
    for (const QString &h : huellas)
        for (const TEntrada &e : entradasDeContenido(h))
            todas.insert(e.secuencia, e);
    return todas.values();
}

// A digest with no stored content gets no key in the result, so the caller can tell it from one
// that was found.
QHash<QString, QByteArray> AlmacenRegistro::contenidos(const QStringList &huellas)
{
    QHash<QString, QByteArray> bytes;
    for (const QString &h : huellas)
        if (std::optional<QByteArray> b = contenido(h))
            bytes.insert(h, *b);
    return bytes;
}

// Walks the lineage backwards with a list that grows while it is being read. If C was saved over B
// and B over A, starting at C gives C, B, A. The start is always included, and a digest already in
// the list is not added again, so a cycle ends.
QStringList AlmacenRegistro::contenidosAnteriores(const QString &huella)
{
    QStringList vistos{huella};
    for (qsizetype i = 0; i < vistos.size(); ++i)
        for (const TEntrada &e : entradasDeContenido(vistos[i]))
            if (e.contenido == vistos[i] && !e.contenidoAnterior.isEmpty() && !vistos.contains(e.contenidoAnterior))
                vistos << e.contenidoAnterior;
    return vistos;
}

AlmacenSql::AlmacenSql(const TDireccionRegistro &direccion, const QString &controlador, const QString &prefijo)
    : direccion_(direccion), prefijo_(prefijo)
{
    // Qt keeps connections in a table by name, and adding a name again replaces the earlier
    // connection. The shared atomic counter gives each store in the process its own name.
    static QAtomicInteger<quint64> contador;
    conexion_ = QStringLiteral("registro-%1").arg(contador.fetchAndAddRelaxed(1));
    QSqlDatabase::addDatabase(controlador, conexion_);
}

AlmacenSql::~AlmacenSql()
{
    // The order is needed: Qt wants no query or database handle left on a connection when it is
    // removed. The cached queries go first, and the inner block ends the local handle before
    // removeDatabase.
    preparadas_.clear();
    {
        QSqlDatabase b = bd();
        if (b.isOpen())
            b.close();
    }
    QSqlDatabase::removeDatabase(conexion_);
}

// Does not return: both paths throw, and callers rely on this by using their results right after
// the check. A lock gets the busy message, anything else the general one with its cause.
void AlmacenSql::falla(const QSqlError &error) const
{
    if (esBloqueo(error))
        throw ErrorRegistro(MensajesRegistro::Ocupado.arg(direccion()));
    throw ErrorRegistro(MensajesRegistro::FalloRegistro.arg(direccion(), causaDe(error)));
}

// Prefers the database's own words; Qt's combined text is used only when the driver gives none.
QString AlmacenSql::causaDe(const QSqlError &error) const
{
    const QString causa = error.databaseText().trimmed();
    return causa.isEmpty() ? error.text().trimmed() : causa;
}

// The reference points into the cache. Running the same SQL text again resets that query and its
// rows, even if an earlier caller is still reading them.
QSqlQuery &AlmacenSql::ejecuta(const QString &sql, const QVariantList &valores)
{
    QSqlQuery &q = preparada(sql, valores);
    bool hecha = false;
    {
        EnConsulta enConsulta(*this);
        hecha = q.exec();
    }
    if (!hecha)
        falla(q.lastError());
    return q;
}

// The cache key is the SQL before the prefix goes in, and the values are not part of it. Lists of
// different lengths produce different texts, so each length has its own prepared query.
QSqlQuery &AlmacenSql::preparada(const QString &sql, const QVariantList &valores)
{
    // Prepared once per connection: a study's lineage and every save run the same few
    // statements many times.
    std::unique_ptr<QSqlQuery> &preparada = preparadas_[sql];
    if (!preparada) {
        auto q = std::make_unique<QSqlQuery>(bd());
        // Rows are read once from first to last, so Qt need not keep those already passed.
        q->setForwardOnly(true);
        bool hecho = false;
        {
            EnConsulta enConsulta(*this);
            hecho = q->prepare(ConPrefijo(sql, prefijo_));
        }
        if (!hecho) {
            // The error is copied before the erase destroys the query that holds it. Erasing the
            // empty slot lets the next call try to prepare again instead of finding a null
            // pointer.
            const QSqlError error = q->lastError();
            preparadas_.erase(sql);
            falla(error);
        }
        preparada = std::move(q);
    }
    QSqlQuery &q = *preparada;
    // Values bind by position, so each list has to follow the order of the question marks in the
    // SQL.
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    return q;
}

namespace {
// Qt SQL's values as the engine's bytes: a text in UTF-8, a blob as it is.
class FilasQt final : public AlmacenSql::Filas {
public:
    explicit FilasQt(QSqlQuery &q) : q_(q) {}
    // Frees the cached query's cursor as soon as the reader goes out of scope, which is why
    // callers hold readers in short blocks.
    ~FilasQt() override { q_.finish(); }
    bool siguiente() override
    {
        textos_.clear();
        return q_.next();
    }
    qint64 entero(int columna) const override { return q_.value(columna).toLongLong(); }
    bool nula(int columna) const override { return q_.value(columna).isNull(); }
    // The view needs bytes that outlive this call, so they are kept in textos_ until siguiente
    // moves to another row. Anyone who needs the text longer has to copy it first.
    QByteArrayView texto(int columna) const override
    {
        auto t = textos_.find(columna);
        if (t == textos_.end()) {
            const QVariant v = q_.value(columna);
            t = textos_.insert(columna, v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8());
        }
        return *t;
    }

private:
    QSqlQuery &q_;
    mutable QHash<int, QByteArray> textos_;
};
} // namespace

std::unique_ptr<AlmacenSql::Filas> AlmacenSql::filas(const QString &sql, const QVariantList &valores)
{
    return std::make_unique<FilasQt>(ejecuta(sql, valores));
}

// With no rows, max gives NULL, which reads as version 0. A schema newer than maxima is refused
// with an exception.
int AlmacenSql::compruebaVersion(int maxima)
{
    QSqlQuery &q = ejecuta(QStringLiteral("SELECT max(version) FROM {e}esquema"));
    const int version = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    if (version > maxima)
        throw ErrorRegistro(MensajesRegistro::EsquemaMasNuevo.arg(direccion()).arg(version).arg(maxima));
    return version;
}

// The details set here win over keys of the same name in mas. The entry has no content, so escribe
// cannot skip it as a repeated state and front() always has an element. The qualified call goes to
// this class's escribe even if a derived class overrides it.
void AlmacenSql::anexaCreacion(int version, Accion accion, const QJsonObject &mas)
{
    TEntradaNueva creacion;
    creacion.accion = accion;
    QJsonObject detalles = mas;
    detalles.insert(QStringLiteral("esquema"), version);
    detalles.insert(QStringLiteral("version"), Textos::Version);
    // A new record's passwords expire unless an administrator says otherwise.
    if (accion == Accion::CreacionRegistro)
        detalles.insert(ClaveVigenciaInicial, VigenciaInicial);
    creacion.detalles = DetallesJson(detalles);
    // Inside the caller's transaction: the entry and its schema row go in together.
    const TEntrada e = AlmacenSql::escribe({creacion}, sello()).front();
    ejecuta(QStringLiteral("INSERT INTO {e}esquema (version, entrada) VALUES (?, ?)"), {version, e.secuencia});
}

// Uses a fresh query outside the cache, for statements without bound values; the result belongs to
// the caller.
QSqlQuery AlmacenSql::ejecutaDirecto(const QString &sql)
{
    QSqlQuery q(bd());
    bool hecha = false;
    {
        EnConsulta enConsulta(*this);
        hecha = q.exec(ConPrefijo(sql, prefijo_));
    }
    if (!hecha)
        falla(q.lastError());
    return q;
}

// An empty list returns before any transaction is opened.
QList<TEntrada> AlmacenSql::anexa(const QList<TEntradaNueva> &nuevas)
{
    if (nuevas.isEmpty())
        return {};
    return anexaSegun([&](const QString &) { return nuevas; });
}

QList<TEntrada> AlmacenSql::anexaSegun(const Decision &decide) { return anexaCon(decide, false); }

QList<TEntrada> AlmacenSql::anexaPropias(const Decision &decide) { return anexaCon(decide, true); }

// The stamp and the decision both come after empiezaAnexo, so what decide reads and what is then
// written belong to the same transaction. With propias set, the qualified call bypasses any
// override of escribe.
QList<TEntrada> AlmacenSql::anexaCon(const Decision &decide, bool propias)
{
    QSqlDatabase b = bd();
    empiezaAnexo();
    // Set only once the transaction has begun, and put back on every way out. While it is set, an
    // enUnaVista called from decide joins this transaction instead of starting another.
    const QScopedValueRollback<bool> enTransaccion(enTransaccion_, true);
    QList<TEntrada> anexadas;
    try {
        const TSello s = sello();
        const QList<TEntradaNueva> nuevas = decide(s.instante);
        if (nuevas.isEmpty()) {
            EnConsulta enConsulta(*this);
            b.rollback();
            return {};
        }
        anexadas = propias ? AlmacenSql::escribe(nuevas, s) : escribe(nuevas, s);
        bool confirmada = false;
        {
            EnConsulta enConsulta(*this);
            confirmada = b.commit();
        }
        if (!confirmada)
            falla(b.lastError());
    } catch (...) {
        EnConsulta enConsulta(*this);
        b.rollback();
        throw;
    }
    return anexadas;
}

// Needs a transaction opened by the caller: it reads the last entry, continues its numbers and
// chain, and may throw halfway, leaving the rollback to the caller. The result can be shorter than
// nuevas, because repeated states are skipped.
QList<TEntrada> AlmacenSql::escribe(const QList<TEntradaNueva> &nuevas, const TSello &s)
{
    QSqlDatabase b = bd();
    QList<TEntrada> anexadas;
    qint64 secuencia = 0;
    // The chain of an empty record starts from this fixed value, and its first entry gets number
    // 1.
    QString previa = HuellaInicial();
    {
        QSqlQuery &ultima =
            ejecuta(QStringLiteral("SELECT secuencia, huella FROM {e}entradas ORDER BY secuencia DESC LIMIT 1"));
        if (ultima.next()) {
            secuencia = ultima.value(0).toLongLong();
            previa = ultima.value(1).toString();
        }
        ultima.finish();
    }
    const int desplazamiento = DesplazamientoLocal(s.instante);
    const QString estacion = QSysInfo::machineHostName();

    const QString esEstado = QStringLiteral(
        "SELECT 1 FROM {e}entradas WHERE contenido = ? AND (accion = ? OR accion = ?) LIMIT 1");
    const QString hayContenido = QStringLiteral("SELECT 1 FROM {e}contenidos WHERE huella = ?");
    const QString insertaContenido = QStringLiteral("INSERT INTO {e}contenidos (huella, entrada, bytes) VALUES (?, ?, ?)");
    const QString insertaEntrada = QStringLiteral("INSERT INTO {e}entradas (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                       .arg(QLatin1String(ColumnasEntrada));
    const QString insertaCambio =
        QStringLiteral("INSERT INTO {e}cambios (entrada, orden, lugar, anterior, nuevo) VALUES (?, ?, ?, ?, ?)");
    const auto hay = [&](const QString &sql, const QVariantList &valores) {
        QSqlQuery &q = ejecuta(sql, valores);
        const bool una = q.next();
        q.finish();
        return una;
    };

    for (const TEntradaNueva &n : nuevas) {
        // Asked again for each entry, after the earlier ones of the batch are inserted, so a
        // repeat within the batch is caught too. The skip comes before the number is taken and
        // leaves no gap: after entry 41, a skipped entry and then a new one give 42. A
        // CambioExterno with the same content does not count as a repeat.
        if (n.soloSiEstadoNuevo && !n.contenido.isEmpty()
            && hay(esEstado, {n.contenido, ClaveAccion(Accion::Incorporacion), ClaveAccion(Accion::Guardado)}))
            continue;
        TEntrada e;
        e.secuencia = ++secuencia;
        e.instante = s.instante;
        e.desplazamiento = desplazamiento;
        e.usuario = s.usuario;
        e.estacion = estacion;
        e.accion = ClaveAccion(n.accion);
        e.contenidoAnterior = n.contenidoAnterior;
        e.contenido = n.contenido;
        e.detalles = n.detalles;
        e.cambios = n.cambios;
        e.huellaAnterior = previa;
        // Computed last, when every other field, the changes and the previous digest are already
        // in place. Filling in a field after this would leave a digest that does not match the
        // entry.
        e.huella = HuellaDe(e);
        previa = e.huella;
        ejecuta(insertaEntrada, {e.secuencia, e.instante, e.desplazamiento, texto(e.usuario), texto(e.estacion),
                                 texto(e.accion), texto(e.contenidoAnterior), texto(e.contenido), texto(e.detalles),
                                 e.huellaAnterior, e.huella});
        for (const TCambio &c : e.cambios)
            ejecuta(insertaCambio, {e.secuencia, c.orden, texto(c.lugar), texto(c.anterior), texto(c.nuevo)});
        // Bytes are stored once per digest, under the first entry that brought them; later entries
        // with the same content may come without bytes.
        if (!n.contenido.isEmpty() && !hay(hayContenido, {n.contenido})) {
            // An entry never names a content the record does not keep.
            if (n.bytes.isEmpty())
                throw ErrorAplicacion(MensajesRegistro::FalloRegistro.arg(direccion(), MensajesRegistro::CausaContenidoFalta));
            ejecuta(insertaContenido, {n.contenido, e.secuencia, n.bytes});
        }
        anexadas.append(e);
    }
    return anexadas;
}

qint64 AlmacenSql::cuentaEntradas()
{
    QSqlQuery &q = ejecuta(QStringLiteral("SELECT count(*) FROM {e}entradas"));
    const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return n;
}

// In an empty table max gives NULL, which equals no number, so the result is nullopt.
std::optional<TEntrada> AlmacenSql::ultimaEntrada()
{
    const QList<TEntrada> e = lee(QStringLiteral("secuencia = (SELECT max(secuencia) FROM {e}entradas)"), {});
    if (e.isEmpty())
        return std::nullopt;
    return e.front();
}

// Runs several reads inside one transaction. If one is already open, the reading simply joins it,
// and its commit or rollback is left to whoever opened it.
void AlmacenSql::enUnaVista(const std::function<void()> &lectura)
{
    if (enTransaccion_) {
        lectura();
        return;
    }
    QSqlDatabase b = bd();
    empiezaLectura();
    const QScopedValueRollback<bool> enTransaccion(enTransaccion_, true);
    try {
        lectura();
    } catch (...) {
        EnConsulta enConsulta(*this);
        b.rollback();
        throw;
    }
    bool confirmada = false;
    {
        EnConsulta enConsulta(*this);
        confirmada = b.commit();
    }
    if (!confirmada)
        falla(b.lastError());
}

// The condition runs twice with the same values, once for the entries and once inside the subquery
// that picks their changes. indice maps each sequence number to its place in the list, so changes
// reach their entry without a search. Entries come back in sequence order, changes by orden.
QList<TEntrada> AlmacenSql::lee(const QString &donde, const QVariantList &valores)
{
    QList<TEntrada> entradas;
    QHash<qint64, qsizetype> indice;
    {
        const auto f = filas(consultaEntradas(donde), valores);
        while (f->siguiente()) {
            indice.insert(f->entero(0), entradas.size());
            entradas.append(leeEntrada(*f));
        }
    }
    if (entradas.isEmpty())
        return entradas;
    const auto c = filas(QStringLiteral("SELECT entrada, orden, lugar, anterior, nuevo FROM {e}cambios WHERE entrada IN "
                                        "(SELECT secuencia FROM {e}entradas WHERE %1) ORDER BY entrada, orden")
                             .arg(donde),
                         valores);
    while (c->siguiente())
        entradas[indice.value(c->entero(0))].cambios.append(leeCambio(*c, 1));
    return entradas;
}

std::optional<TEntrada> AlmacenSql::entrada(qint64 secuencia)
{
    const QList<TEntrada> e = lee(QStringLiteral("secuencia = ?"), {secuencia});
    if (e.isEmpty())
        return std::nullopt;
    return e.front();
}

QList<TEntrada> AlmacenSql::entradasDeContenido(const QString &huella)
{
    return lee(QStringLiteral("contenido = ? OR contenido_anterior = ?"), {huella, huella});
}

namespace {
// Values a page at a time, so a long list never meets the engine's limit on parameters.
constexpr qsizetype PorConsulta = 200;

// For n = 3 the result is "?,?,?".
QString marcas(qsizetype n)
{
    QStringList m;
    m.fill(QStringLiteral("?"), n);
    return m.join(QLatin1Char(','));
}
} // namespace

// Sorting before cutting into pages keeps the joined result in sequence order: 450 distinct
// numbers make queries of 200, 200 and 50. Numbers without an entry are left out.
QList<TEntrada> AlmacenSql::entradas(const QList<qint64> &secuencias)
{
    QList<qint64> orden = secuencias;
    std::sort(orden.begin(), orden.end());
    orden.erase(std::unique(orden.begin(), orden.end()), orden.end());
    QList<TEntrada> lista;
    for (qsizetype i = 0; i < orden.size(); i += PorConsulta) {
        QVariantList valores;
        for (qint64 s : orden.mid(i, PorConsulta))
            valores << s;
        lista << lee(QStringLiteral("secuencia IN (%1)").arg(marcas(valores.size())), valores);
    }
    return lista;
}

QList<TEntrada> AlmacenSql::entradasDeContenidos(const QStringList &huellas)
{
    // An entry can turn up in two pages, by its content in one and its previous content in
    // another; the map keeps it once and orders the whole.
    QMap<qint64, TEntrada> todas;
    for (qsizetype i = 0; i < huellas.size(); i += PorConsulta) {
        QVariantList valores;
        for (const QString &h : huellas.mid(i, PorConsulta))
            valores << h;
        const QString m = marcas(valores.size());
        // Both %1 are replaced by the same marks, so the values are bound twice, up to 400
        // parameters for a page of 200.
        for (const TEntrada &e : lee(QStringLiteral("contenido IN (%1) OR contenido_anterior IN (%1)").arg(m),
                                     valores + valores))
            todas.insert(e.secuencia, e);
    }
    return todas.values();
}

QHash<QString, QByteArray> AlmacenSql::contenidos(const QStringList &huellas)
{
    QHash<QString, QByteArray> bytes;
    for (qsizetype i = 0; i < huellas.size(); i += PorConsulta) {
        QVariantList valores;
        for (const QString &h : huellas.mid(i, PorConsulta))
            valores << h;
        QSqlQuery &q = ejecuta(QStringLiteral("SELECT huella, bytes FROM {e}contenidos WHERE huella IN (%1)")
                                   .arg(marcas(valores.size())),
                               valores);
        while (q.next())
            bytes.insert(q.value(0).toString(), q.value(1).toByteArray());
        q.finish();
    }
    return bytes;
}

// The result includes huella itself even when no entry names it. The row order is whatever the
// engine gives, as the query asks for none.
QStringList AlmacenSql::contenidosAnteriores(const QString &huella)
{
    // UNION drops repeats, so even a tampered record with a cycle ends.
    QSqlQuery &q = ejecuta(QStringLiteral("WITH RECURSIVE l(h) AS (SELECT CAST(? AS TEXT) UNION "
                                         "SELECT e.contenido_anterior FROM {e}entradas e JOIN l ON e.contenido = l.h "
                                         "WHERE e.contenido_anterior <> '') SELECT h FROM l"),
                           {huella});
    QStringList lista;
    while (q.next())
        lista << q.value(0).toString();
    q.finish();
    return lista;
}

QList<TEntrada> AlmacenSql::entradasDeRuta(const QString &ruta)
{
    QVariantList acciones;
    for (Accion a : AccionesDeEstado)
        acciones << ClaveAccion(a);
    // With an indexed expression the engine finds the file directly, and the values follow the
    // marks of DondeRuta: the three actions, then the path. Each hit is still compared exactly.
    if (const QString expresion = rutaIndexada(); !expresion.isEmpty()) {
        QList<TEntrada> entradas;
        for (const TEntrada &e : lee(QLatin1String(DondeRuta).arg(expresion), acciones + QVariantList{ruta}))
            if (esDeRuta(e, ruta))
                entradas << e;
        return entradas;
    }
    // The details as written (compact JSON, the same escapes), found by a pattern that the
    // exact comparison then confirms: LIKE may ignore case.
    QString valor = QString::fromUtf8(QJsonDocument(QJsonArray{ruta}).toJson(QJsonDocument::Compact));
    valor = valor.mid(1, valor.size() - 2);
    // The backslash has to come first, or it would double the ones added for % and _. The path a_b
    // ends as the pattern %"ruta":"a\_b"%, where the underscore matches only itself.
    for (const char *especial : {"\\", "%", "_"})
        valor.replace(QLatin1String(especial), QLatin1Char('\\') + QLatin1String(especial));
    QVariantList valores = acciones;
    valores << QStringLiteral("%\"ruta\":") + valor + QLatin1Char('%');
    QList<TEntrada> entradas;
    for (const TEntrada &e : lee(QStringLiteral("accion IN (?, ?, ?) AND detalles LIKE ? ESCAPE '\\'"), valores))
        if (esDeRuta(e, ruta))
            entradas << e;
    return entradas;
}

// The text entradasDeRuta runs for its entries when there is an indexed expression, with the
// prefix in place and the question marks unfilled. It is empty when there is no such expression.
QString AlmacenSql::consultaDeRuta()
{
    const QString expresion = rutaIndexada();
    return expresion.isEmpty() ? QString() : ConPrefijo(consultaEntradas(QLatin1String(DondeRuta).arg(expresion)), prefijo_);
}

QList<TEntrada> AlmacenSql::entradasDeAccion(Accion accion)
{
    return lee(QStringLiteral("accion = ?"), {ClaveAccion(accion)});
}

QList<TEntrada> AlmacenSql::entradasDesde(qint64 primera)
{
    return lee(QStringLiteral("secuencia >= ?"), {primera});
}

// No row gives nullopt, which differs from a row whose bytes are empty.
std::optional<QByteArray> AlmacenSql::contenido(const QString &huella)
{
    QSqlQuery &q = ejecuta(QStringLiteral("SELECT bytes FROM {e}contenidos WHERE huella = ?"), {huella});
    std::optional<QByteArray> bytes;
    if (q.next())
        bytes = q.value(0).toByteArray();
    q.finish();
    return bytes;
}

void AlmacenSql::recorre(VerificaCadena &verificador)
{
    // Of a content the check no longer keeps, the row as this snapshot holds it.
    verificador.consulta({[this](const QString &clave) -> std::optional<qint64> {
                              const auto f = filas(QStringLiteral("SELECT entrada FROM {e}contenidos WHERE huella = ?"), {clave});
                              return f->siguiente() ? std::optional(f->entero(0)) : std::nullopt;
                          },
                          [this](const QString &clave) -> std::optional<QByteArray> {
                              const auto f = filas(QStringLiteral("SELECT bytes FROM {e}contenidos WHERE huella = ?"), {clave});
                              return f->siguiente() ? std::optional(f->texto(0).toByteArray()) : std::nullopt;
                          }});
    // Entries a page at a time, each with its changes, after the contents kept up to
    // the page's last entry; then the contents that name a later entry.
    qint64 desde = std::numeric_limits<qint64>::min();
    // With entries 1 to 4500, the pages hold 2000, 2000 and 500 entries, and a fourth, empty one
    // ends the loop. Paging by the last number seen, rather than by an offset, avoids rereading
    // the rows already passed.
    for (;;) {
        QList<TEntrada> pagina;
        {
            const auto f = filas(QStringLiteral("SELECT %1 FROM {e}entradas WHERE secuencia > ? ORDER BY secuencia LIMIT %2")
                                     .arg(QLatin1String(ColumnasEntrada))
                                     .arg(Pagina),
                                 {desde});
            while (f->siguiente())
                pagina.append(leeEntrada(*f));
        }
        // The empty page stretches the range to the maximum, so the last call to leeContenidos
        // picks up contents that point beyond the last entry.
        const qint64 hasta = pagina.isEmpty() ? std::numeric_limits<qint64>::max() : pagina.back().secuencia;
        leeContenidos(verificador, desde, hasta);
        if (pagina.isEmpty())
            break;
        QHash<qint64, qsizetype> indice;
        for (qsizetype i = 0; i < pagina.size(); ++i)
            indice.insert(pagina[i].secuencia, i);
        {
            const auto c = filas(QStringLiteral("SELECT entrada, orden, lugar, anterior, nuevo FROM {e}cambios "
                                                "WHERE entrada >= ? AND entrada <= ? ORDER BY entrada, orden"),
                                 {pagina.front().secuencia, pagina.back().secuencia});
            while (c->siguiente()) {
                // The range can hold changes whose entry does not exist. They are passed over here
                // and reported by the query after the loop.
                const auto i = indice.constFind(c->entero(0));
                if (i != indice.cend())
                    pagina[*i].cambios.append(leeCambio(*c, 1));
            }
        }
        // Moves on before the page is handed over, since the move empties it.
        desde = hasta;
        verificador.pagina(std::move(pagina));
    }
    {
        const auto f = filas(QStringLiteral("SELECT DISTINCT entrada FROM {e}cambios c WHERE NOT EXISTS "
                                            "(SELECT 1 FROM {e}entradas e WHERE e.secuencia = c.entrada)"));
        while (f->siguiente())
            verificador.cambioSinEntrada(f->entero(0));
    }
    const auto f = filas(QStringLiteral("SELECT version, entrada FROM {e}esquema"));
    while (f->siguiente())
        verificador.esquema(int(f->entero(0)), f->entero(1));
}

// Covers the numbers above desde up to and including hasta, so consecutive calls neither overlap
// nor leave a gap.
void AlmacenSql::leeContenidos(VerificaCadena &verificador, qint64 desde, qint64 hasta)
{
    // A page at a time in the order they were kept: their bytes may be large.
    qint64 entrada = desde;
    QByteArray clave;
    for (;;) {
        QList<VerificaCadena::TContenido> pagina;
        {
            const auto f = filas(QStringLiteral("SELECT huella, entrada, bytes FROM {e}contenidos WHERE entrada > ? AND entrada <= ?"
                                                " AND (entrada, huella) > (?, ?) ORDER BY entrada, huella LIMIT %1")
                                     .arg(Pagina / 4),
                                 {desde, hasta, entrada, texto(QString::fromUtf8(clave))});
            while (f->siguiente()) {
                entrada = f->entero(1);
                clave = f->texto(0).toByteArray();
                pagina.append({ClaveDeContenido(clave), entrada, f->texto(2).toByteArray()});
            }
        }
        if (pagina.isEmpty())
            break;
        verificador.contenidos(std::move(pagina));
    }
}
