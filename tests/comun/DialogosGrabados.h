// A dialog service for tests: records every message and answers from queues, so no
// test ever waits on a modal box.
#pragma once

#include "ui/comun/Dialogos.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPrinter>
#include <QQueue>
#include <QStringList>

class DialogosGrabados final : public Dialogos {
public:
    QStringList mensajes;     // plain message boxes
    QStringList errores;      // error boxes
    QStringList preguntas;    // "titulo|texto"
    QQueue<Respuesta> respuestas; // answers to questions; No when empty
    QQueue<QString> vistas;      // answers to print previews: the PDF the previewed page is drawn to
    QStringList vistasPedidas;   // the file each print preview found proposed
    // Answers to the preview's own print button: the PDF the pages go to; not pressed when empty.
    QQueue<QString> impresionesDesdeVista;
    QQueue<std::optional<QString>> archivos; // answers to file dialogs; cancel when empty
    QStringList propuestos;   // names proposed by save and export dialogs
    QStringList carpetas;     // folders the file dialogs started in
    QList<QList<TipoArchivo>> tipos; // the types each save dialog offered
    QQueue<QString> impresiones; // answers to print dialogs: the PDF the page goes to; cancel when empty
    QStringList pdfPropuestos;   // the file each print dialog found proposed
    // Answers to the reasons dialog (none: cancel); when empty, an empty reason, or
    // MotivoDePrueba where the dialog takes no empty one.
    QQueue<std::optional<QString>> motivos;
    static inline const QString MotivoDePrueba = QStringLiteral("Corrección de prueba");
    QList<QList<TCambio>> cambiosMostrados; // the changes each reasons dialog showed
    QList<bool> motivosObligatorios;        // whether each reasons dialog required its reason
    QQueue<std::optional<QString>> motivosExternos; // answers to the reason of changes made outside (none: cancel); cancel when empty
    QList<QList<TCambio>> cambiosExternosMostrados; // the changes each of those dialogs showed
    QQueue<AnteCambio> antesCambios; // answers to a file changed since it was opened; cancel when empty
    QStringList archivosCambiados;   // the text of each such question, with "(recargable)" when reloading was offered
    QList<QList<TCambio>> cambiosEnArchivo; // the changes each of them showed

    void mensaje(QWidget *, const QString &texto) override;
    void error(QWidget *, const QString &texto) override;
    Respuesta pregunta(QWidget *, const QString &texto, const QString &titulo) override;
    bool vistaPrevia(QWidget *, QPrinter &impresora, const std::function<void(QPrinter &)> &pinta) override;
    std::optional<QString> archivoAbrir(QWidget *, const QString &, const QString &carpeta) override;
    // The answer is saved as the first type offered.
    std::optional<ArchivoElegido> archivoGuardar(QWidget *, const QString &, const QList<TipoArchivo> &ofrecidos,
                                                 const QString &propuesto, const QString &carpeta) override;
    std::optional<QString> motivo(QWidget *, const QList<TCambio> &cambios, PedidoMotivo pedido) override;
    std::optional<QString> motivoExterno(QWidget *, const QString &archivo, const QList<TCambio> &cambios) override;
    AnteCambio archivoCambiado(QWidget *, const QString &texto, const QList<TCambio> &cambios,
                               bool puedeRecargar) override;
    bool imprimir(QWidget *, QPrinter &impresora) override;

    // Everything shown so far, in one list, then forgotten. Reading it ends the user's
    // action: pending events run first.
    QStringList todo();
};
