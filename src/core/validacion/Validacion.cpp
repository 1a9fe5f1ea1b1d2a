/*
 * Builds the validation report as text lines with counts, then records it and draws it on pages.
 * Valida runs the checks: it takes the paths that UbicacionDe worked out, gathers the heading's
 * facts, compares the files with the manifest, runs the reference cases and, when a folder is
 * given, the laboratory's studies, and turns the differences into one verdict. The heading goes
 * first because it fills the file sums that the manifest check can reuse, and because the
 * identification page is compared with its values. RegistraValidacion stores the counts and a hash
 * of the finished lines; ImprimeValidacion draws the lines it is given.
 */
#include "core/validacion/Validacion.h"

#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "core/print/PaginaHistorial.h"
#include "core/print/PaginasImpresas.h"
#include "core/registro/Entrada.h"
#include "core/validacion/ControlesOQ.h"
#include "core/validacion/TextosValidacion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>

#include <pwd.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {
// The install's layout, seen from the program's folder (cmake/Manifiesto.cmake).
const QString DatosDesdePrograma = QStringLiteral(ESTABILIDAD_DATOS_DESDE_PROGRAMA);
const QString PrefijoDesdePrograma = QStringLiteral(ESTABILIDAD_PREFIJO_DESDE_PROGRAMA);
const QString ManifiestoInstalacion = QStringLiteral("manifiesto.sha256");
const QString ManifiestoCompilacion = QStringLiteral("manifiesto-compilacion.sha256");
const QString PartesDesdePrograma = QStringLiteral(ESTABILIDAD_PARTES_DESDE_PROGRAMA);
// One string holding several folders separated by "|"; UbicacionDe splits it.
const QString CarpetasPropias = QStringLiteral(ESTABILIDAD_CARPETAS_PROPIAS);
const QString Identificacion = QStringLiteral(ESTABILIDAD_IDENTIFICACION);
// Hangs from the data folder in an install and from the program's folder in a build tree.
const QString Referencias = QStringLiteral("validacion/referencias");
// The modules the executable loads (src/app/CMakeLists.txt names them, principal.cpp loads
// them), in name order.
const QStringList Modulos{QStringLiteral("estabilidad-dibujo.so"), QStringLiteral("estabilidad-ventana.so")};
// How the heading and the identification page give a sum.
const QString EtiquetaCompilacion = QStringLiteral("Compilación");
// These two labels are also search keys: Valida picks the sums out of the heading by them and
// estadoIdentificacion looks for them in the installed page. Changing one makes pages already
// written with the old label read as Modificado.
const QString EtiquetaManifiesto = QStringLiteral("Manifiesto");
const QString PrefijoSuma = QStringLiteral("SHA-256 ");
// The longest label, "PostgreSQL (libpq):", takes 19 characters, so 21 leaves at least two blanks
// before the value.
constexpr int AnchoEtiqueta = 21;
constexpr int AnchoEstado = 12;

QString usuario()
{
    // The effective user, not the login name. getpwuid returns storage that a later call may
    // overwrite, so the name is copied at once; a user without an entry is given by number.
    if (const passwd *p = getpwuid(geteuid()); p && p->pw_name)
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(geteuid());
}

// Asks the SQLite library behind the Qt driver for its version through a throwaway in-memory
// database, so the answer is the library in use at run time.
QString versionSqlite()
{
    // A unique name, because addDatabase with a name already in use would replace that connection.
    const QString conexion = QStringLiteral("validacion-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString version;
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
        base.setDatabaseName(QStringLiteral(":memory:"));
        if (base.open()) {
            QSqlQuery q(base);
            if (q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next())
                version = q.value(0).toString();
        }
        base.close();
    }
    // The database and query objects must be gone before the connection is removed, or Qt warns
    // that it is still in use; the inner block above ends their life.
    QSqlDatabase::removeDatabase(conexion);
    return version.isEmpty() ? QStringLiteral("no disponible") : version;
}

// The client library as the system would load it for the QPSQL driver; none when absent.
std::optional<QString> versionLibpq()
{
    // Asks for major version 5 of the library by number, so the unversioned development link is
    // not needed. resolve loads the library on demand and gives null when the library or the
    // symbol is absent.
    QLibrary libpq(QStringLiteral("pq"), 5);
    using Version = int (*)();
    const auto f = reinterpret_cast<Version>(libpq.resolve("PQlibVersion"));
    if (!f)
        return std::nullopt;
    const int v = f();
    // From version 10 on the number has two parts: 150004 gives 15.4. Before that it has three:
    // 90624 gives 9.6.24.
    return v >= 100000 ? QStringLiteral("%1.%2").arg(v / 10000).arg(v % 10000)
                       : QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}

QString fechaConDesplazamiento(const QDateTime &t)
{
    // The offset comes in seconds and the sign is written apart from the digits: -12600 gives
    // "(UTC-03:30)", and half an hour west still shows its minus, as "-00:30".
    const int s = t.offsetFromUtc();
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" (UTC%1%2:%3)")
                                                                   .arg(s < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                                                   .arg(std::abs(s) / 3600, 2, 10, QLatin1Char('0'))
                                                                   .arg(std::abs(s) % 3600 / 60, 2, 10, QLatin1Char('0'));
}

QString etiqueta(const QString &texto)
{
    return (texto + QLatin1Char(':')).leftJustified(AnchoEtiqueta);
}

QString estado(const QString &texto)
{
    // The text after the state starts at column 14 (2 + 12); leftJustified pads a short state but
    // does not cut a long one.
    return QStringLiteral("  ") + texto.leftJustified(AnchoEstado);
}

// A check that cannot run at all: the message, as a difference.
template <typename Trabajo> std::optional<QString> falloDe(Trabajo &&trabajo)
{
    try {
        // The work hands back its result through the variables it captures; if it throws before
        // assigning them, they keep the value they had, which for the callers here is an empty
        // list.
        trabajo();
    } catch (const ErrorAplicacion &e) {
        return e.mensaje();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}

// Each case's line, and under a case that differs each difference.
void agregaCasos(QStringList &l, const QList<TCasoOQ> &casos, int &mal)
{
    for (const TCasoOQ &c : casos) {
        // A difference outranks an omission: a case is marked omitted only when it is otherwise
        // correct.
        const QString &e = !c.correcto()         ? TextosValidacion::Diferencia
                           : !c.omitido.isEmpty() ? TextosValidacion::Omitido
                                                  : TextosValidacion::Correcto;
        l << estado(e) + c.caso
                + (c.descripcion.isEmpty() ? QString() : QStringLiteral(" (") + c.descripcion + QLatin1Char(')'));
        // The reason for an omission goes after the differences, so a case with both shows both.
        // The 16 blanks set these lines two columns deeper than the case's name.
        for (const QString &d : c.diferencias + (c.omitido.isEmpty() ? QStringList{} : QStringList{c.omitido}))
            l << QString(AnchoEstado + 4, QLatin1Char(' ')) + d;
        // Adds to the caller's count, which must start at zero; an omitted case is not counted as
        // bad.
        mal += c.correcto() ? 0 : 1;
    }
}

// The identification page states both sums as the heading gives them, one a line
// ("Compilación: SHA-256 …"); what it states otherwise is a change.
EstadoArchivoIQ estadoIdentificacion(const QString &pagina, const QString &compilacion, const QString &manifiesto)
{
    QByteArray bytes;
    try {
        // Any failure to read the page, not just its absence, is reported as Falta.
        bytes = LeeDatos(pagina);
    } catch (const ErrorAplicacion &) {
        return EstadoArchivoIQ::Falta;
    }
    const QStringList lineas = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    const auto declara = [&](const QString &etiqueta, const QString &valor) {
        // The whole line must be equal: a trailing blank or a carriage return makes it a change,
        // while additional lines in the page do no harm.
        return lineas.contains(etiqueta + QStringLiteral(": ") + valor);
    };
    // When a sum could not be read, the value passed in is the heading's error message, so a page
    // that states real sums comes out as Modificado.
    return declara(EtiquetaCompilacion, compilacion) && declara(EtiquetaManifiesto, manifiesto) ? EstadoArchivoIQ::Correcto
                                                                                              : EstadoArchivoIQ::Modificado;
}

QString resumenCasos(const QString &seccion, const QList<TCasoOQ> &casos, int mal)
{
    // Counts only omitted cases without differences, so the three groups do not overlap: 10 cases
    // with 1 bad and 2 omitted give 7 correct. mal must be the count agregaCasos made over this
    // same list.
    const auto omitidos = std::count_if(casos.cbegin(), casos.cend(),
                                        [](const TCasoOQ &c) { return c.correcto() && !c.omitido.isEmpty(); });
    const QString resumen = QStringLiteral("%1: %2 casos; %3 correctos, %4 con diferencias")
                                .arg(seccion)
                                .arg(casos.size())
                                .arg(casos.size() - mal - omitidos)
                                .arg(mal);
    return resumen + (omitidos > 0 ? QStringLiteral(", %1 omitidos.").arg(omitidos) : QStringLiteral("."));
}
} // namespace

TUbicacionValidacion UbicacionDe(const QString &carpetaPrograma)
{
    const QDir programa(carpetaPrograma);
    TUbicacionValidacion u;
    // cleanPath folds any ".." by text alone, without looking at the disk or following links.
    const QString datos = QDir::cleanPath(programa.filePath(DatosDesdePrograma));
    // The installed manifest wins when it exists. The build tree is chosen only when that one is
    // missing and the build's own is beside the program; with neither, the installed layout
    // stands, and the report names the installed path as the one it looked for.
    if (!QFileInfo::exists(datos + QLatin1Char('/') + ManifiestoInstalacion)
        && QFileInfo::exists(programa.filePath(ManifiestoCompilacion))) {
        u.instalado = false;
        u.manifiesto = programa.filePath(ManifiestoCompilacion);
        u.base = programa.absolutePath();
        u.referencias = programa.filePath(Referencias);
        for (const QString &m : Modulos)
            u.modulos << programa.filePath(m);
        // Only the references folder is the program's own here; other files in the build folder
        // are not looked at as strays.
        u.propias = QStringList{Referencias};
        return u;
    }
    u.manifiesto = datos + QLatin1Char('/') + ManifiestoInstalacion;
    u.base = QDir::cleanPath(programa.filePath(PrefijoDesdePrograma));
    u.referencias = datos + QLatin1Char('/') + Referencias;
    const QString partes = QDir::cleanPath(programa.filePath(PartesDesdePrograma));
    for (const QString &m : Modulos)
        u.modulos << partes + QLatin1Char('/') + m;
    u.propias = CarpetasPropias.split(QLatin1Char('|'));
    u.identificacion = u.base + QLatin1Char('/') + Identificacion;
    return u;
}

QList<QPair<QString, QString>> DatosDeEjecucion(const QString &ejecutable, const TUbicacionValidacion &ubicacion,
                                                SumasDeArchivos *sumas)
{
    QList<QPair<QString, QString>> d;
    d << qMakePair(QStringLiteral("Programa"), Textos::TituloPrincipal + QLatin1Char(' ') + Textos::Version);
    d << qMakePair(QStringLiteral("Ejecutable"), ejecutable);
    // Fills sumas with what it reads. An empty result means the executable or a module could not
    // be read, and the heading then carries a message where the sum would be.
    const QString compilacion = IdentificadorCompilacion(QStringList{ejecutable} + ubicacion.modulos, sumas);
    d << qMakePair(EtiquetaCompilacion, compilacion.isEmpty()
                                            ? QStringLiteral("no se pudo leer el ejecutable o uno de sus módulos")
                                            : PrefijoSuma + compilacion);
    const QString manifiesto = Sha256DeArchivo(ubicacion.manifiesto);
    d << qMakePair(EtiquetaManifiesto,
                   manifiesto.isEmpty() ? QStringLiteral("no se pudo leer el manifiesto") : PrefijoSuma + manifiesto);
    d << qMakePair(QStringLiteral("Fecha y hora"), fechaConDesplazamiento(QDateTime::currentDateTime()));
    d << qMakePair(QStringLiteral("Equipo"), QSysInfo::machineHostName());
    d << qMakePair(QStringLiteral("Sistema operativo"), QStringLiteral("%1; núcleo %2 %3; %4")
                                                           .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                                                                QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture()));
    d << qMakePair(QStringLiteral("Usuario"), usuario());
    // qVersion and sodium_version_string answer for the libraries loaded now, not for the headers
    // the program was built with.
    d << qMakePair(QStringLiteral("Qt"), QString::fromLatin1(qVersion()));
    d << qMakePair(QStringLiteral("SQLite"), versionSqlite());
    d << qMakePair(QStringLiteral("libsodium"), QString::fromLatin1(sodium_version_string()));
    if (const std::optional<QString> pq = versionLibpq())
        d << qMakePair(QStringLiteral("PostgreSQL (libpq)"), *pq);
    return d;
}

QList<TArchivoIQ> CalificaInstalacion(const TUbicacionValidacion &u, const QString &compilacion,
                                     const QString &sumaManifiesto, SumasDeArchivos *sumas)
{
    QList<TArchivoIQ> archivos = CompruebaManifiesto(u.manifiesto, u.base, sumas);
    // The manifest does not list itself or the identification page, so both are passed as files to
    // leave out of the strays.
    archivos << ArchivosSobrantes(archivos, u.base, u.propias, {u.manifiesto, u.identificacion});
    // This page is judged by what it states, not by a sum, and is added with a path relative to
    // the base like the others.
    if (!u.identificacion.isEmpty())
        archivos << TArchivoIQ{QDir(u.base).relativeFilePath(u.identificacion),
                               estadoIdentificacion(u.identificacion, compilacion, sumaManifiesto)};
    return archivos;
}

TInformeValidacion Valida(const TPedidoValidacion &pedido)
{
    TInformeValidacion r;
    // An alias: whatever is added to l goes straight into the report.
    QStringList &l = r.lineas;
    l << TextosValidacion::Titulo << QString();
    const TUbicacionValidacion &u = pedido.ubicacion;
    // Each file read once: the executable and its modules are in the identifier and the manifest.
    SumasDeArchivos sumas;
    const QList<QPair<QString, QString>> datos = DatosDeEjecucion(pedido.ejecutable, u, &sumas);
    QString compilacion, sumaManifiesto;
    // The later checks use the very text the heading prints. The values are found by label, so a
    // label renamed in DatosDeEjecucion but not here would leave its field empty without an error.
    for (const auto &[nombre, valor] : datos) {
        l << etiqueta(nombre) + valor;
        if (nombre == QLatin1String("Fecha y hora"))
            r.instante = valor;
        else if (nombre == QLatin1String("Usuario"))
            r.usuario = valor;
        else if (nombre == EtiquetaCompilacion)
            compilacion = valor;
        else if (nombre == EtiquetaManifiesto)
            sumaManifiesto = valor;
    }
    l << etiqueta(QStringLiteral("Ubicación"))
            + (u.instalado ? QStringLiteral("instalación en ") : QStringLiteral("árbol de compilación en ")) + u.base;
    if (!pedido.registro.vacio())
        l << etiqueta(QStringLiteral("Registro")) + pedido.direccionRegistro + QStringLiteral(": ")
                + TextoAncla(pedido.registro);

    l << QString() << TextosValidacion::SeccionIQ << QStringLiteral("Manifiesto: ") + u.manifiesto;
    QList<TArchivoIQ> archivos;
    // If the manifest cannot be read, the list stays empty and the failure counts as one
    // difference: the summary says 0 archivos, yet archivosMal is 1 and the report does not
    // conform.
    if (const auto fallo = falloDe([&] { archivos = CalificaInstalacion(u, compilacion, sumaManifiesto, &sumas); })) {
        l << estado(TextosValidacion::Diferencia) + MensajeConPunto(*fallo);
        ++r.archivosMal;
    }
    for (const TArchivoIQ &a : archivos) {
        l << estado(TextoEstado(a.estado)) + a.ruta;
        // Every state but Correcto counts, Sobrante included, so one stray file in an own folder
        // is enough to lose conformity.
        r.archivosMal += a.estado == EstadoArchivoIQ::Correcto ? 0 : 1;
    }
    r.archivos = int(archivos.size());
    const auto cuenta = [&](EstadoArchivoIQ e) {
        return std::count_if(archivos.cbegin(), archivos.cend(), [&](const TArchivoIQ &a) { return a.estado == e; });
    };
    l << QStringLiteral("IQ: %1 archivos; %2 correctos, %3 modificados, %4 faltan, %5 sobrantes.")
             .arg(r.archivos)
             .arg(cuenta(EstadoArchivoIQ::Correcto))
             .arg(cuenta(EstadoArchivoIQ::Modificado))
             .arg(cuenta(EstadoArchivoIQ::Falta))
             .arg(cuenta(EstadoArchivoIQ::Sobrante));

    l << QString() << TextosValidacion::SeccionOQ << QStringLiteral("Estudios de referencia: ") + u.referencias;
    QList<TCasoOQ> casos;
    // A failure to run becomes a case with one difference, so it is listed and counted like the
    // rest.
    if (const auto fallo = falloDe([&] { casos = CompruebaReferencias(u.referencias); }))
        casos << TCasoOQ{QStringLiteral("esperados.json"), {}, {*fallo}};
    const QString ejemplo = QDir(u.referencias).filePath(QStringLiteral("estudios/001-ejemplo-trabajado.w07"));
    casos << CompruebaRegistro(ejemplo) << CompruebaControles(ejemplo);
    if (pedido.almacen)
        casos << CompruebaControlesPostgres(*pedido.almacen, ejemplo);
    int mal = 0;
    agregaCasos(l, casos, mal);
    l << resumenCasos(QStringLiteral("OQ"), casos, mal);
    r.casos = int(casos.size());
    r.casosMal = mal;

    // Without a folder the whole section is left out, rather than shown with zero cases.
    if (!pedido.estudios.isEmpty()) {
        l << QString() << TextosValidacion::SeccionPQ << QStringLiteral("Carpeta: ") + pedido.estudios;
        QList<TCasoOQ> propios;
        if (const auto fallo = falloDe([&] { propios = CompruebaEstudiosLaboratorio(pedido.estudios); }))
            propios << TCasoOQ{QStringLiteral("veredictos.txt"), {}, {*fallo}};
        // A counter of its own, so the PQ summary does not carry the OQ differences.
        int malPropios = 0;
        agregaCasos(l, propios, malPropios);
        l << resumenCasos(QStringLiteral("PQ"), propios, malPropios);
        // Added to the OQ totals set above: 30 OQ cases and 4 of the laboratory's give 34.
        r.casos += int(propios.size());
        r.casosMal += malPropios;
    }

    // Omitted cases do not stand in the way of conformity; their reasons are only listed.
    r.conforme = r.archivosMal == 0 && r.casosMal == 0;
    l << QString() << (r.conforme ? TextosValidacion::Conforme : TextosValidacion::NoConforme);
    return r;
}

TEntrada RegistraValidacion(Registro &registro, const TInformeValidacion &informe)
{
    TEntradaNueva e;
    e.accion = Accion::ValidacionInstalacion;
    // The hash covers the lines joined by a single line feed, in UTF-8 and with none after the
    // last; anyone comparing a saved copy must rebuild those same bytes.
    const QJsonObject detalles{
        {QStringLiteral("resultado"), ClaveResultadoValidacion(informe.conforme)},
        {QStringLiteral("version"), Textos::Version},
        {QStringLiteral("archivos"), informe.archivos},
        {QStringLiteral("archivos_con_diferencias"), informe.archivosMal},
        {QStringLiteral("casos"), informe.casos},
        {QStringLiteral("casos_con_diferencias"), informe.casosMal},
        {QStringLiteral("informe_sha256"), Sha256(informe.lineas.join(QLatin1Char('\n')).toUtf8())},
    };
    e.detalles = QString::fromUtf8(QJsonDocument(detalles).toJson(QJsonDocument::Compact));
    // One entry goes in, so front() is that entry as the store returns it. An exception from the
    // store passes to the caller.
    return registro.almacen().anexa({e}).front();
}

void ImprimeValidacion(Lienzo &lienzo, const QStringList &lineas)
{
    // Lines of the page, in header lines: the title, the first and last text lines, the foot.
    constexpr int RenglonTitulo = 10, PrimerRenglon = 12, RenglonFinal = 57, RenglonPie = 58;
    const QString FuenteFija = QStringLiteral("Liberation Mono");
    constexpr int TamLinea = 7;

    TDisposicionPagina d = ImprimeEncabezado(lienzo);
    const int ancho = lienzo.anchoPagina();
    // The font must be set before measuring: both the line height and the wrapping below depend on
    // it.
    lienzo.fijaFuente(FuenteFija, TamLinea);
    // One fifth more than the font's height, so 50 gives 60; abs keeps the step positive whatever
    // the sign of the height.
    const int altoLinea = std::abs(lienzo.altoFuente()) * 6 / 5;
    QStringList partidas;
    // All lines are wrapped before any is drawn, because each foot needs the total number of
    // pages.
    for (const QString &linea : lineas)
        partidas << PartePorAncho(lienzo, linea, ancho);
    const int arriba = PrimerRenglon * d.AltoRenglon;
    // With a row height of 100 and a line height of 60, (5700 - 1200) / 60 gives 75 lines a page.
    // The minimum of 1 keeps the division below from being by zero.
    const int porPagina = std::max(1, (RenglonFinal * d.AltoRenglon - arriba) / altoLinea);
    // Rounds up: at 75 a page, 76 lines take (76 + 74) / 75 = 2 pages. An empty report still gets
    // one.
    const int paginas = std::max(1, int((partidas.size() + porPagina - 1) / porPagina));

    for (int pagina = 1; pagina <= paginas; ++pagina) {
        // The first page already has its header from ImprimeEncabezado. The lines per page and the
        // top were computed from that page, so later headers must keep the same row height.
        if (pagina > 1) {
            lienzo.nuevaPagina();
            d = DibujaEncabezado(lienzo);
        }
        // Set before the title is measured, since centring it and aligning the foot to the right
        // use the width in this font.
        lienzo.fijaFuente(QStringLiteral("ARIAL"), d.TamTexto);
        const QString &titulo = TextosValidacion::TituloPdf;
        lienzo.escribe((ancho - lienzo.anchoTexto(titulo)) / 2, RenglonTitulo * d.AltoRenglon, titulo);
        const QString numero = QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas);
        lienzo.escribe(0, RenglonPie * d.AltoRenglon, numero);
        const QString &producto = Textos::NombreProducto;
        lienzo.escribe(ancho - lienzo.anchoTexto(producto), RenglonPie * d.AltoRenglon, producto);
        lienzo.mueveA(0, (RenglonPie + 1) * d.AltoRenglon);
        lienzo.lineaA(ancho, (RenglonPie + 1) * d.AltoRenglon);
        // Back to the fixed font that the lines were wrapped in.
        lienzo.fijaFuente(FuenteFija, TamLinea);
        // At 75 a page, page 2 starts at index 75; subtracting desde puts that line at the top
        // again.
        const qsizetype desde = qsizetype(pagina - 1) * porPagina;
        for (qsizetype i = desde; i < std::min<qsizetype>(partidas.size(), desde + porPagina); ++i)
            lienzo.escribe(0, arriba + int(i - desde) * altoLinea, partidas[i]);
    }
    lienzo.terminaDocumento();
}
