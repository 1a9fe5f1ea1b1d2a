// The laboratory record's command-line modes: --registro-crear, --verificar,
// --verificar-registro, --registrar, --historial and --historial-registro (with its
// filters), --registro-copia and --registro-restaurado, and the option --registro that
// names the record for any mode and for the window. Only these modes and the window
// open the record; the modes that only read studies never do.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>
#include <functional>

// Runs the work; a failure's message goes to the error stream, full stop included, and
// gives status 1.
int ConMensaje(QTextStream &errores, const std::function<int()> &trabajo);

// Under the laboratory's lock, that a save or a signature goes to its record and not to
// the one the command line, the environment or the user's settings name.
void AvisaDireccionIgnorada(const QString &deLineaDeOrdenes, QTextStream &errores);

// The study file's bytes as they are, once the reader has taken them for a study.
QByteArray BytesDeEstudio(const QString &ruta);

// Keeps the options themselves and no parse result: each query reads the parser it is given. A
// third argument in an initializer names a value, and with it Qt makes the option take one;
// without it the option is a flag. Qt matches long names whole, so --registro, --registro-crear
// and --registro-copia do not collide. The help texts are adjacent literals joined with nothing
// between them, so the space at a break has to be inside one of the pieces.
class OpcionesRegistro {
public:
    // Has to run before the arguments are parsed: Qt reports an option it was not given beforehand
    // as unknown, and the queries below would have nothing to find.
    void agrega(QCommandLineParser &lector) const;
    // Whether the arguments ask for one of the record's modes, and for more than one.
    bool pedido(const QCommandLineParser &lector) const;
    // Needed beside pedido because the modes are independent options to Qt, which accepts
    // --verificar and --registro-crear together without complaint.
    bool varios(const QCommandLineParser &lector) const;
    // The address given with --registro; empty when none.
    QString direccion(const QCommandLineParser &lector) const;
    // Runs the mode asked for; the process's exit status.
    int ejecuta(const QCommandLineParser &lector, QTextStream &salida, QTextStream &errores) const;

private:
    // A setting and not a mode. Qt takes the address as plain text and does not check its form, so
    // a malformed one can only be noticed by the code that uses it.
    QCommandLineOption registro_{QStringLiteral("registro"),
                                 QStringLiteral("Usa el registro indicado (sqlite:RUTA o "
                                                "postgresql://USUARIO@SERVIDOR:PUERTO/BASE), en la ventana y en "
                                                "las órdenes del registro, en lugar del que dicen "
                                                "ESTABILIDAD_REGISTRO, la configuración o el predeterminado; si el "
                                                "laboratorio fija la dirección, sólo para leer y verificar."),
                                 QStringLiteral("URL")};
    // A flag: the place of the new record comes from --registro or the address in force, not from
    // an argument after it. The help promises that a repeat on an existing record changes nothing,
    // which a change here must keep.
    QCommandLineOption crear_{QStringLiteral("registro-crear"),
                              QStringLiteral("Crea el registro (con PostgreSQL, lo ejecuta el dueño de la base de datos:"
                                             " esquema, funciones y roles estabilidad_usuarios y estabilidad_cuentas;"
                                             " un registro de una versión anterior se actualiza); si ya existe no"
                                             " cambia nada. Donde este equipo usaba un registro que ya no está, el"
                                             " nuevo nombra al que reemplaza.")};
    // Takes only the user's name; the password is read from standard input, so it does not appear
    // among the process's arguments. The --nombre in the help is not an option of this class, so
    // it has to be added to the same parser by another group.
    QCommandLineOption administrador_{QStringLiteral("administrador"),
                                      QStringLiteral("Con --registro-crear en PostgreSQL: el usuario del servidor que"
                                                     " será el primer administrador del registro (se crea si no"
                                                     " existe; su contraseña, en la entrada estándar; --nombre da su"
                                                     " nombre impreso)."),
                                      QStringLiteral("USUARIO")};
    // A flag, so Qt leaves the study paths among the positional arguments. By the help's rule one
    // exception decides the status: with three studies, two registered and one an earlier version,
    // it is not 0.
    QCommandLineOption verificar_{QStringLiteral("verificar"),
                                  QStringLiteral("Dice de cada estudio si es un estado registrado, una versión anterior"
                                                 " o no registrado; el estado es 0 sólo si todos están registrados"
                                                 " e íntegros. La última línea identifica el registro y su última"
                                                 " entrada.")};
    // Checks the record's own chain, where --verificar checks study files against it. The help
    // places the record's identity on the second line, so scripts may depend on that position.
    QCommandLineOption verificarRegistro_{QStringLiteral("verificar-registro"),
                                          QStringLiteral("Comprueba la cadena entera del registro, leída de una vez;"
                                                         " la segunda línea identifica el registro y su última"
                                                         " entrada, y si este equipo rechaza el registro lo dice"
                                                         " al final (estado 1).")};
    // In --registrar A B --motivo TEXTO, Qt leaves A and B as positional arguments and gives TEXTO
    // to motivo_. One study that fails is enough for status 1, even when the others were added.
    QCommandLineOption registrar_{QStringLiteral("registrar"),
                                  QStringLiteral("Incorpora al registro los estudios tal como están; el de un archivo"
                                                 " modificado fuera del programa, con --motivo. El estado es 1 si"
                                                 " alguno no se pudo leer o registrar.")};
    // One option shared by several modes, --criterio-alta among them, which this class does not
    // declare. Qt refuses a second option with a name already added, so that mode has to read this
    // one. An empty text and an absent option give the same value; only isSet tells them apart.
    QCommandLineOption motivo_{QStringLiteral("motivo"),
                               QStringLiteral("Con --registrar, el motivo de los cambios hechos fuera del programa"
                                              " (obligatorio para registrarlos); con --criterio-alta, el motivo del"
                                              " criterio, que queda en el registro con él; con --registro-restaurado,"
                                              " el de la restauración."),
                               QStringLiteral("TEXTO")};
    // The argument after it is taken as DESTINO, and as the last argument it is a parse error.
    // With PostgreSQL the help promises the pg_dump command and not a copy.
    QCommandLineOption copia_{QStringLiteral("registro-copia"),
                              QStringLiteral("Copia el registro en uso en el archivo nuevo DESTINO mientras otros"
                                             " pueden seguir guardando, verifica la copia entera y comprueba que"
                                             " termina en la última entrada que tenía el registro al copiarlo"
                                             " («Copia íntegra: …»); el estado es 0 sólo entonces. Con PostgreSQL"
                                             " escribe la orden de pg_dump que la hace."),
                              QStringLiteral("DESTINO")};
    // A flag whose reason comes from --motivo. For example, if the copy ends at entry 120 and a
    // workstation already knew entry 150, running it accepts the loss of 121 to 150.
    QCommandLineOption restaurado_{QStringLiteral("registro-restaurado"),
                                   QStringLiteral("La ejecuta el dueño del registro que lo devolvió a una copia"
                                                  " anterior: acepta, con el motivo de --motivo, que se pierdan las"
                                                  " entradas posteriores a la copia y lo deja en el registro; las"
                                                  " estaciones que las conocían vuelven a usarlo.")};
    // Whoever reads the output by columns has to set aside the last line, the one with «#», which
    // is not an entry of the history.
    QCommandLineOption historial_{QStringLiteral("historial"),
                                  QStringLiteral("Escribe el historial del estudio en el registro, lo más reciente"
                                                 " primero, separado por tabuladores; la última línea, que empieza"
                                                 " por «#», identifica el registro y su última entrada.")};
    // A flag; its filters are the separate options below, so a new filter needs its own member and
    // a mention in this text.
    QCommandLineOption historialRegistro_{
        QStringLiteral("historial-registro"),
        QStringLiteral("Escribe cada entrada del registro, de todos los estudios y cuentas, lo más reciente primero,"
                       " con el estudio o la cuenta y la excepción que es; la filtran --desde, --hasta, --usuario,"
                       " --accion, --estudio y --excepciones. La última línea, que empieza por «#», identifica el"
                       " registro y su última entrada.")};
    // The format is only the label shown in the help: Qt hands the text over without checking that
    // it is a date.
    QCommandLineOption desde_{QStringLiteral("desde"),
                              QStringLiteral("Con --historial-registro: desde esa fecha (incluida)."),
                              QStringLiteral("AAAA-MM-DD")};
    // The day itself is included, so a comparison with an entry's time has to reach the end of
    // that day. The same day in --desde and --hasta selects that one day.
    QCommandLineOption hasta_{QStringLiteral("hasta"),
                              QStringLiteral("Con --historial-registro: hasta esa fecha (incluida)."),
                              QStringLiteral("AAAA-MM-DD")};
    // An action of two words needs quotes: without them, --accion firma anulada gives this option
    // «firma» and leaves «anulada» as a positional argument.
    QCommandLineOption accion_{QStringLiteral("accion"),
                               QStringLiteral("Con --historial-registro: solo esa acción (guardado, firma, firma"
                                              " anulada, contraseña incorrecta...)."),
                               QStringLiteral("ACCION")};
    // Matches part of the file's name, so a short text can select several studies. Not to be
    // confused with the validation's --estudios, which takes a folder; Qt does not accept one for
    // the other.
    QCommandLineOption estudio_{QStringLiteral("estudio"),
                                QStringLiteral("Con --historial-registro: solo las entradas del estudio cuyo archivo"
                                               " contiene ese texto (o de la cuenta: «cuenta ana»)."),
                                QStringLiteral("TEXTO")};
    // A flag that narrows the listing by kind of entry, where --accion narrows it to a single
    // action.
    QCommandLineOption excepciones_{QStringLiteral("excepciones"),
                                    QStringLiteral("Con --historial-registro: solo lo que un revisor debe ver"
                                                   " (contraseñas incorrectas, bloqueos, restablecimientos, firmas"
                                                   " anuladas, incorporaciones, cambios fuera del programa, archivos"
                                                   " no reemplazados, motivos vacíos).")};
};
