// "Registro › Verificar...": whether study files are what the record holds and whether
// the whole chain is intact, with the lines the command line writes (--verificar,
// --verificar-registro), gathered in a read-only text that can be copied. It opens on
// the current study's file, verified at once when there is one.
#pragma once

#include "ui/comun/VentanaHija.h"

#include <optional>

class AnfitrionRegistro;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class VentanaVerificacion : public VentanaHija {
    Q_OBJECT
public:
    VentanaVerificacion(AnfitrionRegistro &anfitrion, const std::optional<QString> &archivo, QWidget *parent = nullptr);

    void copia() override;
    QString texto() const;

    // A file as --verificar says it: its situation, who and when, an altered history.
    void verificaArchivo(const QString &ruta);
    // "&Estudio...": a file chosen in the open dialog.
    void estudioClick();
    // "&Registro entero": the whole chain.
    void registroClick();

private:
    void anota(const QStringList &lineas);

    AnfitrionRegistro &anfitrion_;
    QLabel *Lregistro;
    QPushButton *botonEstudio;
    QPushButton *botonRegistro;
    QPlainTextEdit *mmverificacion;
};
