// A time limit on the client's side for every statement sent to a PostgreSQL server. A
// server that stops (frozen, suspended, its machine paused) answers neither the statement
// nor its own statement_timeout, and its kernel still acknowledges TCP keep-alives (a
// Unix socket has none), so libpq would wait for ever. While a statement runs, a thread
// of this object waits for its end; when the limit passes first, it shuts the
// connection's socket down, so the call waiting in libpq returns at once with an error,
// and the store reports that the server did not answer in time. The connection is not
// usable afterwards: the store is dropped and opened anew.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class QSqlDatabase;

class VigiaPostgres {
public:
    explicit VigiaPostgres(int segundos);
    ~VigiaPostgres();
    VigiaPostgres(const VigiaPostgres &) = delete;
    VigiaPostgres &operator=(const VigiaPostgres &) = delete;

    // The open connection whose socket it watches (libpq's, through the Qt driver); a
    // connection whose socket cannot be found is not watched.
    void vigila(const QSqlDatabase &conexion);
    // A statement starts; and it ended (answered or failed).
    void empieza();
    void termina();
    // Whether the limit cut the connection off.
    bool vencido() const;
    int segundos() const { return segundos_; }

private:
    void espera();

    const int segundos_;
    int socket_ = -1;
    mutable std::mutex m_;
    std::condition_variable cambio_;
    bool enCurso_ = false;
    bool vencido_ = false;
    bool fin_ = false;
    unsigned long vez_ = 0; // counts statements, so one ending never stops the next one's wait
    std::thread hilo_;
};
