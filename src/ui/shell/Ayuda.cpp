/*
 * Turns the integer help contexts of menus and windows into resource page addresses and shows
 * those pages on demand. One static table answers the lookups, which need no Ayuda object. Each
 * call that shows something first goes through asegura(), which picks or creates the window, and
 * then hands that window a page or opens its index. The window is held in a QPointer, which reads
 * as null once the window is destroyed, so the next request builds another.
 */
#include "ui/shell/Ayuda.h"

#include "ui/shell/VentanaAyuda.h"

#include <QApplication>
#include <map>

namespace {
// The table is built on the first call and then shared by paginaDeContexto() and contextos(). The
// map sorts by context number, and contextos() relies on that for its increasing order. A key can
// appear only once, but several contexts may share a page: Deshacer and Rehacer both lead to
// deshacer.html.
const std::map<int, QString> &Temas()
{
    static const std::map<int, QString> temas{
        {ContextoAyuda::Archivo, QStringLiteral("archivo.html")},
        {ContextoAyuda::Nuevo, QStringLiteral("nuevo.html")},
        {ContextoAyuda::Abrir, QStringLiteral("abrir.html")},
        {ContextoAyuda::Cerrar, QStringLiteral("cerrar.html")},
        {ContextoAyuda::Guardar, QStringLiteral("guardar.html")},
        {ContextoAyuda::GuardarComo, QStringLiteral("guardarcomo.html")},
        {ContextoAyuda::Imprimir, QStringLiteral("imprimir.html")},
        {ContextoAyuda::Salir, QStringLiteral("salir.html")},
        {ContextoAyuda::Exportar, QStringLiteral("exportar.html")},
        {ContextoAyuda::Calculos, QStringLiteral("calculos.html")},
        {ContextoAyuda::IntervaloConfianza, QStringLiteral("intervalo.html")},
        {ContextoAyuda::Grafica, QStringLiteral("grafica.html")},
        {ContextoAyuda::Detalle, QStringLiteral("detalle.html")},
        {ContextoAyuda::Informe, QStringLiteral("informe.html")},
        {ContextoAyuda::Ventana, QStringLiteral("ventana.html")},
        {ContextoAyuda::Ayuda, QStringLiteral("ayuda.html")},
        {ContextoAyuda::Contenido, QStringLiteral("comando_contenido.html")},
        {ContextoAyuda::BuscarAyuda, QStringLiteral("buscar.html")},
        {ContextoAyuda::AcercaDe, QStringLiteral("acerca.html")},
        {ContextoAyuda::Edicion, QStringLiteral("edicion.html")},
        {ContextoAyuda::Deshacer, QStringLiteral("deshacer.html")},
        {ContextoAyuda::Rehacer, QStringLiteral("deshacer.html")},
        {ContextoAyuda::Cortar, QStringLiteral("copiarpegar.html")},
        {ContextoAyuda::Copiar, QStringLiteral("copiarpegar.html")},
        {ContextoAyuda::Pegar, QStringLiteral("copiarpegar.html")},
        {ContextoAyuda::VistaPreliminar, QStringLiteral("vistaprevia.html")},
        {ContextoAyuda::Recientes, QStringLiteral("recientes.html")},
        {ContextoAyuda::Borrar, QStringLiteral("copiarpegar.html")},
        {ContextoAyuda::Mensajes, QStringLiteral("mensajes.html")},
        {ContextoAyuda::Registro, QStringLiteral("registro.html")},
        {ContextoAyuda::Historial, QStringLiteral("historial.html")},
        {ContextoAyuda::Verificar, QStringLiteral("verificar.html")},
        {ContextoAyuda::ConfiguracionRegistro, QStringLiteral("configregistro.html")},
        {ContextoAyuda::Firmar, QStringLiteral("firmas.html")},
        {ContextoAyuda::Usuarios, QStringLiteral("usuarios.html")},
        {ContextoAyuda::Expediente, QStringLiteral("expediente.html")},
        {ContextoAyuda::Validacion, QStringLiteral("validacion.html")},
        {ContextoAyuda::HistorialRegistro, QStringLiteral("historialregistro.html")},
        {ContextoAyuda::RevisarHistorial, QStringLiteral("revisarhistorial.html")},
        {ContextoAyuda::CambiarContrasena, QStringLiteral("contrasena.html")},
        {ContextoAyuda::Criterios, QStringLiteral("criterios.html")},
        {ContextoAyuda::Equivalencia, QStringLiteral("equivalencia.html")},
    };
    return temas;
}
}

Ayuda::Ayuda(QWidget *ventanaPrincipal) : QObject(ventanaPrincipal), principal_(ventanaPrincipal) {}

// Both pointers are tested because a QPointer clears itself: a help window that has already been
// destroyed reads as null here and is not deleted twice.
Ayuda::~Ayuda()
{
    // Without an owner window the help window is ours to delete.
    if (!principal_ && ventana_)
        delete ventana_;
}

QString Ayuda::paginaDeContexto(int contexto)
{
    const auto &temas = Temas();
    const auto it = temas.find(contexto);
    // The table holds bare file names, so Nuevo becomes "qrc:/ayuda/nuevo.html". A context not in
    // the table gives an empty string, which muestraTema() tests for.
    return it == temas.end() ? QString() : QStringLiteral("qrc:/ayuda/") + it->second;
}

QString Ayuda::paginaContenido()
{
    return QStringLiteral("qrc:/ayuda/contenido.html");
}

QList<int> Ayuda::contextos()
{
    QList<int> lista;
    // Contexts that share a page are each listed, so the list can be longer than the number of
    // distinct pages.
    for (const auto &[contexto, pagina] : Temas())
        lista.append(contexto);
    return lista;
}

VentanaAyuda *Ayuda::asegura()
{
    // A modal dialog blocks every other window: its help is a window of its own, which
    // the dialog does not block and which closes with it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // A help window already hanging directly from the dialog is reused, so repeated requests
        // do not pile up windows. It is not stored in ventana_, which stays reserved for the main
        // help window.
        auto *propia = modal->findChild<VentanaAyuda *>(QString(), Qt::FindDirectChildrenOnly);
        return propia ? propia : new VentanaAyuda(modal);
    }
    // Null covers both the first use and a window destroyed since then.
    if (!ventana_)
        ventana_ = new VentanaAyuda(principal_);
    return ventana_;
}

void Ayuda::muestraContenido()
{
    asegura()->muestraPagina(QUrl(paginaContenido()));
}

void Ayuda::muestraTema(int contexto)
{
    const QString pagina = paginaDeContexto(contexto);
    // The fallback is chosen before the QUrl is made, so the window always receives a real page
    // address.
    asegura()->muestraPagina(QUrl(pagina.isEmpty() ? paginaContenido() : pagina));
}

void Ayuda::muestraIndice()
{
    asegura()->muestraIndice(true);
}

// A help window that belongs to a modal dialog is not reported here; the result can be null while
// one is open.
VentanaAyuda *Ayuda::ventana() const
{
    return ventana_;
}
