// Every message box and file or print dialog of the application goes through this
// service, owned by the main window; tests install a recording one with queued answers.
#pragma once

#include "core/comun/Textos.h"
#include "core/registro/Entrada.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class QPrinter;

// A kind of file a save dialog offers: its filter ("Name (*.ext)") and the suffix that a
// name typed without one takes.
struct TipoArchivo {
    QString filtro;
    QString sufijo;
};

// What the user chose in a save dialog: the absolute path and which of the offered types.
struct ArchivoElegido {
    QString ruta;
    int tipo = 0;
};

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // The plain message box: text, OK, no icon.
    virtual void mensaje(QWidget *padre, const QString &texto) = 0;
    // The error box: text, OK, stop icon.
    virtual void error(QWidget *padre, const QString &texto) = 0;
    // A question with the question icon and Yes, No and Cancel (Escape) buttons.
    enum class Respuesta { Si, No, Cancelar };
    virtual Respuesta pregunta(QWidget *padre, const QString &texto, const QString &titulo) = 0;
    // A question with two answers whose buttons say what each does: Si for the first, No
    // for the second and for Escape. A service that only records questions answers it as
    // pregunta; its Cancelar means No.
    virtual Respuesta elige(QWidget *padre, const QString &texto, const QString &titulo, const QString &si,
                            const QString &no)
    {
        Q_UNUSED(si);
        Q_UNUSED(no);
        return pregunta(padre, texto, titulo) == Respuesta::Si ? Respuesta::Si : Respuesta::No;
    }

    // File dialogs; nullopt when cancelled. The path is absolute. They start with the
    // name given (the last one opened; the one proposed, "Nuevo" for a new study) in the
    // folder given, unless the name carries a folder of its own.
    virtual std::optional<QString> archivoAbrir(QWidget *padre, const QString &inicial, const QString &carpeta) = 0;
    // The one save dialog, for a study and for every export: its title and the types it
    // offers, the first one chosen when it opens.
    virtual std::optional<ArchivoElegido> archivoGuardar(QWidget *padre, const QString &titulo,
                                                         const QList<TipoArchivo> &tipos, const QString &propuesto,
                                                         const QString &carpeta) = 0;
    // Before a save that changes a recorded state: the changes the record will keep
    // (field or cell, old and new value) and a box for the reason, which may be left
    // empty only when Libre (the laboratory does not require one); AnulaFirmas says the
    // signatures go with the change. None when cancelled: nothing is saved.
    enum class PedidoMotivo { Libre, Obligatorio, AnulaFirmas };
    virtual std::optional<QString> motivo(QWidget *padre, const QList<TCambio> &cambios, PedidoMotivo pedido) = 0;
    // Before a save of a file changed outside the program: the changes from the state
    // recorded last at it (field or cell, recorded and found value) and a box for their
    // reason, which may not be empty. None when cancelled: nothing is saved.
    virtual std::optional<QString> motivoExterno(QWidget *padre, const QString &archivo,
                                                 const QList<TCambio> &cambios) = 0;
    // A save refused because the study's file (or its study in the record) changed since
    // the window opened or saved it: texto says which and how; cambios are the file's
    // values against the window's (field or cell, the window's value and the file's).
    // Saving under another name, reloading the file (when it can be read) or cancelling;
    // never overwriting. Escape cancels.
    enum class AnteCambio { GuardarComo, Recargar, Cancelar };
    virtual AnteCambio archivoCambiado(QWidget *padre, const QString &texto, const QList<TCambio> &cambios,
                                       bool puedeRecargar) = 0;
    // The print dialog on the given printer; false when cancelled.
    virtual bool imprimir(QWidget *padre, QPrinter &impresora) = 0;
    // The print preview of the page that pinta draws on the printer it is given: the
    // same routine that prints it. Its own print button prints through it too: true when
    // it did (to the printer, or to the file impresora then names).
    virtual bool vistaPrevia(QWidget *padre, QPrinter &impresora, const std::function<void(QPrinter &)> &pinta) = 0;
};

// The real dialogs.
class DialogosQt final : public Dialogos {
public:
    void mensaje(QWidget *padre, const QString &texto) override;
    void error(QWidget *padre, const QString &texto) override;
    Respuesta pregunta(QWidget *padre, const QString &texto, const QString &titulo) override;
    Respuesta elige(QWidget *padre, const QString &texto, const QString &titulo, const QString &si,
                    const QString &no) override;
    std::optional<QString> archivoAbrir(QWidget *padre, const QString &inicial, const QString &carpeta) override;
    std::optional<ArchivoElegido> archivoGuardar(QWidget *padre, const QString &titulo, const QList<TipoArchivo> &tipos,
                                                 const QString &propuesto, const QString &carpeta) override;
    std::optional<QString> motivo(QWidget *padre, const QList<TCambio> &cambios, PedidoMotivo pedido) override;
    std::optional<QString> motivoExterno(QWidget *padre, const QString &archivo, const QList<TCambio> &cambios) override;
    AnteCambio archivoCambiado(QWidget *padre, const QString &texto, const QList<TCambio> &cambios,
                               bool puedeRecargar) override;
    bool imprimir(QWidget *padre, QPrinter &impresora) override;
    bool vistaPrevia(QWidget *padre, QPrinter &impresora, const std::function<void(QPrinter &)> &pinta) override;
};
