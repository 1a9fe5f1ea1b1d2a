// The record in one SQLite file, for a single workstation: created on first use
// without any set-up. The file is marked as this program's (application_id) and
// carries its schema version (user_version), so any other file at its path, another
// database included, is refused before anything is written to it. A new record is made
// complete under a temporary name and linked into place, so the path never holds half
// a record. Triggers refuse UPDATE and DELETE on every table; writers take the file's
// write lock at the start of their transaction (BEGIN IMMEDIATE) and wait for it. A
// file replaced under an open store is refused at the next append, so nothing is written
// to the file that is gone.
#pragma once

#include "core/registro/Anclaje.h"
#include "core/registro/AlmacenSql.h"

#include <sys/types.h>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class AlmacenSqlite final : public AlmacenSql {
public:
    // The marks in the file's header that make it a record of this program.
    static constexpr quint32 IdAplicacion = 0x45535452; // "ESTR"
    // How long a writer waits for another to finish, in milliseconds.
    static constexpr int EsperaBloqueo = 15000;

    // None when no file is at the path and creaSiFalta is false. soloLectura: opened
    // read-only, and where even that cannot be (a read-only mount, a full disk: the file's
    // shared-memory index cannot be made) as an immutable file, read as it stands.
    static std::unique_ptr<AlmacenSqlite> abre(const TDireccionRegistro &direccion, bool creaSiFalta,
                                               bool soloLectura = false);
    // True when the file was created now, false when it was already a record. The
    // creation's entry carries detalles (DetallesCreacion).
    static bool crea(const TDireccionRegistro &direccion, const QJsonObject &detalles = DetallesCreacion());

    ~AlmacenSqlite() override;

    bool esLocal() const override { return true; }
    // SQLite's online backup into the new file, read in the view that gives the head.
    TAnclaRegistro copiaEn(const QString &ruta) override;

    // Read through SQLite itself on the connection's handle, without Qt SQL's values: the
    // lineages and the chain's check read many rows.
    std::unique_ptr<Filas> filas(const QString &sql, const QVariantList &valores = {}) override;
    QString rutaIndexada() override;

private:
    class FilasSqlite;
    sqlite3 *manejador() const;
    [[noreturn]] void fallaSqlite(sqlite3 *bd) const;

    explicit AlmacenSqlite(const TDireccionRegistro &direccion);
    enum class Modo { Escritura, Lectura, Inmutable };
    void conecta(const QString &ruta, Modo modo = Modo::Escritura);
    void creaEsquema(const QJsonObject &detalles);

    void empiezaAnexo() override;
    void empiezaLectura() override;
    TSello sello() override;
    bool esBloqueo(const QSqlError &error) const override;
    QString causaDe(const QSqlError &error) const override;
    std::optional<QString> dueno() override;

    // The statements filas prepared, kept for the connection's life; one in use is not
    // given twice.
    struct Preparada {
        sqlite3_stmt *sentencia = nullptr;
        bool enUso = false;
    };
    std::unordered_map<QString, Preparada> preparadas_;
    std::optional<bool> rutaIndexada_; // whether the record has entradas_ruta
    // The file the connection opened.
    QString ruta_;
    dev_t dispositivo_ = 0;
    ino_t nodo_ = 0;
    // Counted among the files this process holds open (see crea).
    bool anotado_ = false;
};

// Test seam: while an instance lives, the SQLite store's clock runs that many milliseconds
// off the system's, as a workstation's clock set wrong. The program never creates one.
class RelojDePrueba {
public:
    explicit RelojDePrueba(qint64 desfaseMs);
    ~RelojDePrueba();
    RelojDePrueba(const RelojDePrueba &) = delete;
    RelojDePrueba &operator=(const RelojDePrueba &) = delete;

private:
    qint64 desfase_;
};

// The folder's entries made durable (fsync of the folder), after a file is linked or
// renamed into it; a failure is not told.
void SincronizaCarpeta(const QString &carpeta);
