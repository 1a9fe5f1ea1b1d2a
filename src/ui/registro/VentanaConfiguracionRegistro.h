// "Registro › Configuración...": the record in use, where its address comes from
// (command line, ESTABILIDAD_REGISTRO, the settings, the default, or the laboratory's lock)
// and its state, with the record's identity and last entry or why this workstation
// refuses it; another address tried and kept in the user's settings under the key the core
// reads (Registro/direccion), or the user's key removed to go back to the system-wide or
// default record. A change of the record in use is an entry in the record left and in the
// one taken. Under the laboratory's lock there is nothing to choose: only "Probar".
#pragma once

#include "ui/comun/VentanaHija.h"

#include <functional>

class AnfitrionRegistro;
class QLabel;
class QLineEdit;
class QPushButton;

class VentanaConfiguracionRegistro : public VentanaHija {
    Q_OBJECT
public:
    explicit VentanaConfiguracionRegistro(AnfitrionRegistro &anfitrion, QWidget *parent = nullptr);

    // Copies what the window says of the record in use.
    void copia() override;

    // "&Probar": whether the address typed opens a record, and how many entries it holds.
    void pruebaClick();
    // "&Usar esta dirección": tried, then kept in the user's settings.
    void usaClick();
    // "&Predeterminado": the user's key removed.
    void predeterminadoClick();

    QString estado() const;

private:
    // The record in use, its origin and its state, shown again.
    void muestraEnUso();
    // The settings changed by cambio; when the record in use is another then, the change
    // is recorded in both.
    void cambiaDireccion(const std::function<void()> &cambio);
    // The address opened and counted: the state's line, and whether it could be used.
    bool prueba(const QString &direccion, QString &linea);

    AnfitrionRegistro &anfitrion_;
    QLabel *Lenuso;
    QLabel *Lorigen;
    QLabel *Lestado;
    QLineEdit *edireccion;
    QPushButton *botonProbar;
    QPushButton *botonUsar;
    QPushButton *botonPredeterminado;
};
