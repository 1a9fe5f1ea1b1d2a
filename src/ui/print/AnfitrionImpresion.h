// What the print choice dialog needs from the frame: the dialog service, the error box
// around its actions, the current study, that study on the one road with the
// completeness check's message shown as the frame shows it, and the record of a page
// issued.
#pragma once

#include "core/calc/EstudioCalculado.h"
#include "core/comun/Firma.h"
#include "core/study/TEstudio.h"

#include <QStringList>
#include <functional>
#include <optional>

class Dialogos;

// Where a page went: a printer, a PDF file, or the print preview on the screen.
enum class SalidaPagina { Impresora, ArchivoPdf, Pantalla };

class AnfitrionImpresion {
public:
    virtual ~AnfitrionImpresion() = default;
    virtual Dialogos &dialogos() = 0;
    // Runs an action inside the application's error box.
    virtual void ejecuta(const std::function<void()> &accion) = 0;
    // The study of the current study window as it stands; none when no study window exists.
    virtual std::optional<TEstudio> estudioParaImprimir() const = 0;
    // The current study checked and computed; none when the completeness check failed (its
    // message shown, the cursor on the field). Throws the calculation's error.
    virtual std::optional<TEstudioCalculado> calculaEstudio() = 0;
    // The signatures of the current study as saved; none while it has changes, or when the
    // record holds none for it.
    virtual TFirmasEstudio firmasDelEstudio() = 0;
    // Whether a criterion is in force for the current study as it stands (its page is
    // offered only then).
    virtual bool hayCriterio() = 0;
    // A page has left the program, or was shown in the preview: the record keeps what
    // (pagina, its key: ClaveEmitido), where, the study as printed and a computed page's
    // verdict.
    virtual void paginaEmitida(const QString &pagina, const QString &destino, SalidaPagina salida,
                               const TEstudio &estudio, const QStringList &veredicto) = 0;
};
