// The monkey's dialog service: every box and dialog is answered at random from the
// monkey's own seeded generator, and every answer goes to its trail, so that a run is
// replayed by its seed and no test ever waits on a modal box.
#pragma once

#include "ui/comun/Dialogos.h"

#include <QPrinter>
#include <QStringList>
#include <functional>
#include <random>

// The seeded generator every choice of a run comes from.
class Azar {
public:
    explicit Azar(quint64 semilla) : motor_(semilla) {}
    // Each event draws from its own stream, so an event that goes another way (Qt
    // lays out some texts on timers) does not shift the choices of the later ones.
    void paraEvento(quint64 semilla, quint64 evento)
    {
        std::seed_seq s{quint32(semilla), quint32(semilla >> 32), quint32(evento), quint32(evento >> 32)};
        motor_.seed(s);
    }
    // An integer between a and b, both included.
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(motor_); }
    // True with probability p.
    bool moneda(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(motor_) < p; }
    template <class Lista>
    auto elige(const Lista &lista) -> decltype(lista[0])
    {
        return lista[entre(0, int(lista.size()) - 1)];
    }

private:
    std::mt19937_64 motor_;
};

// The paths the file and print dialogs answer with.
struct RutasDialogo {
    QStringList abrir;
    QStringList guardar;
    QStringList pdf;
};

class DialogosAlAzar final : public Dialogos {
public:
    struct Cuentas {
        int mensajes = 0, errores = 0, preguntas = 0, abiertos = 0, guardados = 0, impresos = 0, exportados = 0,
            vistas = 0, motivos = 0, cambiados = 0;
    };

    DialogosAlAzar(Azar &azar, const RutasDialogo &rutas, Cuentas &cuentas,
                   std::function<void(const QString &)> anota)
        : azar_(azar), rutas_(rutas), cuentas_(cuentas), anota_(std::move(anota))
    {
    }

    void mensaje(QWidget *, const QString &texto) override
    {
        ++cuentas_.mensajes;
        anota_(QStringLiteral("  caja de mensaje: ") + texto);
    }
    void error(QWidget *, const QString &texto) override
    {
        ++cuentas_.errores;
        anota_(QStringLiteral("  caja de error: ") + texto);
    }
    Respuesta pregunta(QWidget *, const QString &texto, const QString &titulo) override
    {
        ++cuentas_.preguntas;
        // Yes and No as often as before; Cancel now and then.
        const Respuesta r = azar_.moneda(0.1) ? Respuesta::Cancelar
                            : azar_.moneda(0.5) ? Respuesta::Si
                                                : Respuesta::No;
        const QString texto2 = r == Respuesta::Si ? QStringLiteral("Sí")
                               : r == Respuesta::No ? QStringLiteral("No")
                                                    : QStringLiteral("Cancelar");
        anota_(QStringLiteral("  pregunta «%1|%2»: %3").arg(titulo, texto, texto2));
        return r;
    }
    std::optional<QString> archivoAbrir(QWidget *, const QString &, const QString &) override
    {
        return responde(QStringLiteral("abrir"), rutas_.abrir, cuentas_.abiertos);
    }
    std::optional<ArchivoElegido> archivoGuardar(QWidget *, const QString &, const QList<TipoArchivo> &tipos,
                                                 const QString &, const QString &) override
    {
        std::optional<QString> ruta;
        if (tipos.value(0).sufijo == QLatin1String("w07")) {
            ruta = responde(QStringLiteral("guardar"), rutas_.guardar, cuentas_.guardados);
        } else {
            // An export, beside the printed pages (not among the studies): the same names
            // with the type's suffix.
            QStringList nombres = rutas_.pdf;
            nombres.replaceInStrings(QStringLiteral(".pdf"), QLatin1Char('.') + tipos.value(0).sufijo);
            ruta = responde(QStringLiteral("exportar"), nombres, cuentas_.exportados);
        }
        return ruta ? std::optional(ArchivoElegido{*ruta, 0}) : std::nullopt;
    }
    bool vistaPrevia(QWidget *, QPrinter &, const std::function<void(QPrinter &)> &pinta) override
    {
        // The preview draws the page as printing does; drawn to a PDF now and then, and that
        // drawing taken as its print button's.
        ++cuentas_.vistas;
        const auto ruta = responde(QStringLiteral("vista preliminar"), rutas_.pdf, cuentas_.impresos);
        if (!ruta)
            return false;
        QPrinter pagina(QPrinter::HighResolution);
        pagina.setOutputFormat(QPrinter::PdfFormat);
        pagina.setOutputFileName(*ruta);
        pinta(pagina);
        return true;
    }
    std::optional<QString> motivo(QWidget *, const QList<TCambio> &cambios, PedidoMotivo pedido) override
    {
        const bool obligatorio = pedido != PedidoMotivo::Libre;
        ++cuentas_.motivos;
        if (azar_.moneda(0.1)) {
            anota_(QStringLiteral("  motivo de %1 cambios: cancelado").arg(cambios.size()));
            return std::nullopt;
        }
        // The real dialog takes no empty reason when one is required.
        const QString motivo = !obligatorio && azar_.moneda(0.5) ? QString()
                                                                 : QStringLiteral("corrección %1").arg(azar_.entre(1, 99));
        anota_(QStringLiteral("  motivo de %1 cambios: «%2»").arg(cambios.size()).arg(motivo));
        return motivo;
    }
    std::optional<QString> motivoExterno(QWidget *, const QString &, const QList<TCambio> &cambios) override
    {
        ++cuentas_.motivos;
        if (azar_.moneda(0.2)) {
            anota_(QStringLiteral("  motivo de %1 cambios fuera del programa: cancelado").arg(cambios.size()));
            return std::nullopt;
        }
        const QString motivo = QStringLiteral("corregido fuera %1").arg(azar_.entre(1, 99));
        anota_(QStringLiteral("  motivo de %1 cambios fuera del programa: «%2»").arg(cambios.size()).arg(motivo));
        return motivo;
    }
    AnteCambio archivoCambiado(QWidget *, const QString &texto, const QList<TCambio> &, bool puedeRecargar) override
    {
        ++cuentas_.cambiados;
        const AnteCambio r = puedeRecargar && azar_.moneda(0.4) ? AnteCambio::Recargar
                             : azar_.moneda(0.5)                ? AnteCambio::GuardarComo
                                                                : AnteCambio::Cancelar;
        const QString que = r == AnteCambio::Recargar ? QStringLiteral("recargar")
                            : r == AnteCambio::GuardarComo ? QStringLiteral("guardar como")
                                                           : QStringLiteral("cancelar");
        anota_(QStringLiteral("  archivo cambiado «%1»: %2").arg(texto, que));
        return r;
    }
    bool imprimir(QWidget *, QPrinter &impresora) override
    {
        const auto ruta = responde(QStringLiteral("imprimir"), rutas_.pdf, cuentas_.impresos);
        if (!ruta)
            return false;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(*ruta);
        return true;
    }

private:
    std::optional<QString> responde(const QString &dialogo, const QStringList &rutas, int &cuenta)
    {
        if (rutas.isEmpty() || azar_.moneda(0.2)) {
            anota_(QStringLiteral("  diálogo %1: cancelado").arg(dialogo));
            return std::nullopt;
        }
        ++cuenta;
        const QString ruta = azar_.elige(rutas);
        anota_(QStringLiteral("  diálogo %1: %2").arg(dialogo, ruta));
        return ruta;
    }

    Azar &azar_;
    const RutasDialogo &rutas_;
    Cuentas &cuentas_;
    std::function<void(const QString &)> anota_;
};
