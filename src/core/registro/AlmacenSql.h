// What the two engines share: the record's tables read and written through Qt SQL.
// Tables (PostgreSQL puts them in the schema "estabilidad"):
//   esquema(version, entrada)             one row per schema version, naming the entry that made it
//   entradas(secuencia, instante, desplazamiento, usuario, estacion, accion,
//            contenido_anterior, contenido, detalles, huella_anterior, huella)
//   cambios(entrada, orden, lugar, anterior, nuevo)
//   contenidos(huella, entrada, bytes)    each distinct content once, naming the entry that kept it
// An engine supplies the connection, the start of an appending transaction under its
// lock, and the time and user of the entries it appends.
#pragma once

#include "core/registro/AlmacenRegistro.h"

#include <memory>
#include <unordered_map>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

class QSqlError;

class AlmacenSql : public AlmacenRegistro {
public:
    // The rows of a reading one at a time, its texts and bytes as the engine keeps them
    // (UTF-8), each valid until the next row: what the lineages and the chain's check read
    // in bulk. Read a reading whole before the next one starts.
    class Filas {
    public:
        virtual ~Filas() = default;
        virtual bool siguiente() = 0;
        virtual qint64 entero(int columna) const = 0;
        virtual QByteArrayView texto(int columna) const = 0;
        virtual bool nula(int columna) const = 0;
        QString cadena(int columna) const { return QString::fromUtf8(texto(columna)); }
    };

    ~AlmacenSql() override;
    AlmacenSql(const AlmacenSql &) = delete;
    AlmacenSql &operator=(const AlmacenSql &) = delete;

    QString direccion() const override { return direccion_.mostrada(); }
    QList<TEntrada> anexa(const QList<TEntradaNueva> &nuevas) override;
    QList<TEntrada> anexaSegun(const Decision &decide) override;
    QList<TEntrada> anexaPropias(const Decision &decide) override;
    qint64 cuentaEntradas() override;
    std::optional<TEntrada> entrada(qint64 secuencia) override;
    QList<TEntrada> entradasDeContenido(const QString &huella) override;
    QList<TEntrada> entradasDeAccion(Accion accion) override;
    QList<TEntrada> entradasDeRuta(const QString &ruta) override;
    // The statement entradasDeRuta runs where the record indexes "ruta" (values: the three
    // actions of state, then the path), as the engine gets it; empty without the index.
    QString consultaDeRuta();
    QList<TEntrada> entradasDesde(qint64 primera) override;
    std::optional<QByteArray> contenido(const QString &huella) override;
    QList<TEntrada> entradas(const QList<qint64> &secuencias) override;
    QList<TEntrada> entradasDeContenidos(const QStringList &huellas) override;
    QHash<QString, QByteArray> contenidos(const QStringList &huellas) override;
    QStringList contenidosAnteriores(const QString &huella) override;
    void recorre(VerificaCadena &verificador) override;
    std::optional<TEntrada> ultimaEntrada() override;
    void enUnaVista(const std::function<void()> &lectura) override;

protected:
    // prefijo: what stands before each table's name ("" or "estabilidad.").
    AlmacenSql(const TDireccionRegistro &direccion, const QString &controlador, const QString &prefijo);

    struct TSello {
        QString instante;
        QString usuario;
    };
    // Opens the transaction and takes the record's lock for appending.
    virtual void empiezaAnexo() = 0;
    // Opens a transaction that reads one snapshot of the record and writes nothing.
    virtual void empiezaLectura() = 0;
    // The time and the user of the entries appended in this transaction.
    virtual TSello sello() = 0;
    // Whether an error means the record is held by another writer.
    virtual bool esBloqueo(const QSqlError &error) const = 0;
    // Writes the entries decided, in the open transaction under the lock, and returns them
    // as stored. This default numbers, stamps and hashes them here and inserts the rows; an
    // engine whose server does that itself overrides it.
    virtual QList<TEntrada> escribe(const QList<TEntradaNueva> &nuevas, const TSello &sello);
    // The cause of a failure as the messages say it, on one line; this default: the
    // engine's own text.
    virtual QString causaDe(const QSqlError &error) const;
    // Around every exchange with the engine (a statement, a prepare, a transaction's
    // start, commit or rollback), so an engine can put a time limit on each.
    virtual void empiezaConsulta() {}
    virtual void terminaConsulta() {}
    class EnConsulta {
    public:
        explicit EnConsulta(AlmacenSql &almacen) : almacen_(almacen) { almacen_.empiezaConsulta(); }
        ~EnConsulta() { almacen_.terminaConsulta(); }
        EnConsulta(const EnConsulta &) = delete;
        EnConsulta &operator=(const EnConsulta &) = delete;

    private:
        AlmacenSql &almacen_;
    };

    // An expression on entradas giving an entry's "ruta" that an index of the record
    // covers, if it has one: entradasDeRuta then finds a file's entries through it.
    virtual QString rutaIndexada() { return {}; }

    // A reading's rows, with ejecuta's failures. This default reads through Qt SQL; an
    // engine with a faster way overrides it.
    virtual std::unique_ptr<Filas> filas(const QString &sql, const QVariantList &valores = {});

    QSqlDatabase bd() const { return QSqlDatabase::database(conexion_, false); }
    QString tabla(const char *nombre) const { return prefijo_ + QLatin1String(nombre); }
    // Runs one statement with its values; any failure is thrown with the record's name.
    // The statement is kept prepared: read its result before it runs again.
    QSqlQuery &ejecuta(const QString &sql, const QVariantList &valores = {});
    // That statement prepared (once per connection) and its values bound, not run yet.
    QSqlQuery &preparada(const QString &sql, const QVariantList &valores = {});
    // The same without preparing it: session settings, transactions, definitions.
    QSqlQuery ejecutaDirecto(const QString &sql);
    [[noreturn]] void falla(const QSqlError &error) const;
    // Refuses a record whose schema is newer than the engine's (maxima); returns its version.
    int compruebaVersion(int maxima = VersionEsquema);
    // The entry that brings the record to that schema version (its creation, or an
    // upgrade: accion) and its schema row, in the open transaction; its details are the
    // schema's and program's versions with mas (a creation's DetallesCreacion).
    void anexaCreacion(int version = VersionEsquema, Accion accion = Accion::CreacionRegistro,
                       const QJsonObject &mas = {});

    TDireccionRegistro direccion_;

private:
    // The contents kept that name an entry after desde, up to hasta, to the chain check.
    void leeContenidos(VerificaCadena &verificador, qint64 desde, qint64 hasta);
    // anexaSegun, the entries written by escribe, or by this class's own inserts (propias).
    QList<TEntrada> anexaCon(const Decision &decide, bool propias);
    // The entries that match a condition on entradas, ascending, with their changes.
    QList<TEntrada> lee(const QString &donde, const QVariantList &valores);

    QString conexion_;
    QString prefijo_;
    // Inside an append or a view: a view there is that transaction.
    bool enTransaccion_ = false;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> preparadas_;
};

// The workstation's offset from UTC at an entry's instant, in seconds.
int DesplazamientoLocal(const QString &instante);

// SQL text that leaves "{e}" for the tables' prefix.
QString ConPrefijo(const QString &sql, const QString &prefijo);
