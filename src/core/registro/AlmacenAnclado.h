// A record as a workstation opens it (AbreAlmacen): the engine's store, checked at opening
// against what the workstation's witness remembers (Anclaje.h). A record it refuses still
// reads and verifies; every append is refused with the one line that says why. Otherwise
// each append, and each whole chain found intact, moves the witness's head on: at once,
// or, within a second of the last time, when the next second has passed or the store
// closes, so a run of saves writes the witness's files once. On SQLite an append whose
// time is earlier than the last entry's is refused: the workstation's clock went back. A
// head the witness kept that the record lost through a restoration its owner accepted
// (Copias.h) is replaced at opening by the record's head.
#pragma once

#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Anclaje.h"

#include <QElapsedTimer>

class AlmacenAnclado final : public AlmacenRegistro, private ServidorDeCuentas {
public:
    AlmacenAnclado(std::unique_ptr<AlmacenRegistro> interno, const TDireccionRegistro &direccion,
                   std::unique_ptr<Testigo> testigo);
    ~AlmacenAnclado() override;
    AlmacenAnclado(const AlmacenAnclado &) = delete;
    AlmacenAnclado &operator=(const AlmacenAnclado &) = delete;

    QString direccion() const override { return interno_->direccion(); }
    QList<TEntrada> anexa(const QList<TEntradaNueva> &nuevas) override;
    QList<TEntrada> anexaSegun(const Decision &decide) override;
    qint64 cuentaEntradas() override { return interno_->cuentaEntradas(); }
    std::optional<TEntrada> entrada(qint64 secuencia) override { return interno_->entrada(secuencia); }
    QList<TEntrada> entradasDeContenido(const QString &huella) override { return interno_->entradasDeContenido(huella); }
    QList<TEntrada> entradasDeAccion(Accion accion) override { return interno_->entradasDeAccion(accion); }
    QList<TEntrada> entradasDeRuta(const QString &ruta) override { return interno_->entradasDeRuta(ruta); }
    QList<TEntrada> entradasDesde(qint64 primera) override { return interno_->entradasDesde(primera); }
    std::optional<QByteArray> contenido(const QString &huella) override { return interno_->contenido(huella); }
    QList<TEntrada> entradas(const QList<qint64> &secuencias) override { return interno_->entradas(secuencias); }
    QList<TEntrada> entradasDeContenidos(const QStringList &huellas) override
    {
        return interno_->entradasDeContenidos(huellas);
    }
    QHash<QString, QByteArray> contenidos(const QStringList &huellas) override { return interno_->contenidos(huellas); }
    QStringList contenidosAnteriores(const QString &huella) override { return interno_->contenidosAnteriores(huella); }
    void recorre(VerificaCadena &verificador) override { interno_->recorre(verificador); }
    std::optional<TEntrada> ultimaEntrada() override { return interno_->ultimaEntrada(); }
    void enUnaVista(const std::function<void()> &lectura) override { interno_->enUnaVista(lectura); }
    bool esLocal() const override { return interno_->esLocal(); }
    // Who owns the record is the engine's to say; what the owner appends is refused here
    // like any other append on a record this workstation refuses.
    std::optional<QString> dueno() override { return interno_->dueno(); }

    // The owner's entries are refused like any other on a record this workstation refuses.
    QList<TEntrada> anexaPropias(const Decision &decide) override;
    TAnclaRegistro copiaEn(const QString &ruta) override { return interno_->copiaEn(ruta); }
    AlmacenPostgres *postgres() override { return interno_->postgres(); }

    QString rechazo() const override { return rechazo_; }
    void cadenaVerificada(const TEntrada &cabeza) override;

    // A server that checks the accounts' passwords stays behind the anchoring: a record this
    // workstation refuses takes no signature either, and what a signer's own connection
    // appends moves the witness on too.
    ServidorDeCuentas *cuentasEnServidor() override { return interno_->cuentasEnServidor() ? this : nullptr; }

private:
    std::unique_ptr<AlmacenRegistro> comoCuenta(const QString &login, const QString &contrasena) override;
    QString verificador(const QString &login, const QString &contrasena) override;

    void anota(const TEntrada &cabeza);
    void escribeAnotada();

    std::unique_ptr<AlmacenRegistro> interno_;
    TDireccionRegistro direccion_;
    std::unique_ptr<Testigo> testigo_;
    QString identidad_;
    QString rechazo_;
    // The head not yet written to the witness, and when it was written last.
    std::optional<TCabezaConocida> pendiente_;
    QElapsedTimer escrita_;
};
