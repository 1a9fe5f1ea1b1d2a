/*
 * Decides whether a new password is acceptable: a refusal leaves as an exception carrying the
 * message for the user, and a normal return means accepted. The program's own tests go first,
 * length and then resemblance to the person, so libpwquality is set up only for a password that
 * passes them. The library's negative code and its auxiliary pointer are then turned into a
 * message by a switch and, for dictionary refusals, a table of cracklib's phrases.
 */
#include "core/registro/PoliticaContrasenas.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/FallasDePrueba.h"
#include "core/rtl/ErrorAplicacion.h"

#include <QRegularExpression>
#include <QStringList>
#include <libintl.h>
#include <memory>
#include <pwquality.h>
#include <sodium.h>

namespace {
// Case and accents do not tell two spellings apart.
QString llano(const QString &texto)
{
    // Compatibility decomposition splits an accented letter into its base and a combining mark,
    // which the next line drops: "José" ends as "jose". Without it the accent would stay inside
    // the letter.
    QString t = texto.normalized(QString::NormalizationForm_KD).toCaseFolded();
    t.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return t;
}

void compruebaPersona(const QString &contrasena, const QString &id, const QString &nombre)
{
    const QString clave = llano(contrasena);
    const QString cuenta = llano(id);
    // A short ID (one or two letters) would forbid half the alphabet: only itself, then.
    if (!cuenta.isEmpty() && (cuenta.size() >= 3 ? clave.contains(cuenta) : clave == cuenta))
        throw ErrorAplicacion(MensajesCuentas::ContrasenaConId);
    // With Unicode properties \w also takes letters beyond Latin; otherwise a name in Greek or
    // Cyrillic would count as all separator and yield no words.
    static const QRegularExpression separador(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
    // Three-letter particles pass the length test below, so they are named here; "de" and "la"
    // already fall to that test.
    static const QStringList particulas{QStringLiteral("del"), QStringLiteral("las"), QStringLiteral("los")};
    const QString persona = llano(nombre);
    QStringList partes = persona.split(separador, Qt::SkipEmptyParts);
    // The whole name run together is tried as well: "Li Wu" gives words too short to count, but
    // "liwu" is still refused.
    partes << QString(persona).remove(separador);
    for (const QString &p : std::as_const(partes))
        if (p.size() >= 3 && !particulas.contains(p) && clave.contains(p))
            throw ErrorAplicacion(MensajesCuentas::ContrasenaConNombre);
}

// cracklib's reasons, as it writes them in English (or in the user's language).
struct TRazonDiccionario {
    const char *ingles;
    // A reference, not a copy: the message must outlive the static table that holds it.
    const QString &mensaje;
};

QString razonDiccionario(const char *razon)
{
    using namespace MensajesCuentas;
    static const TRazonDiccionario razones[] = {
        {"it is based on a dictionary word", ContrasenaDiccionario},
        {"it is based on a (reversed) dictionary word", ContrasenaDiccionario},
        {"it is too simplistic/systematic", ContrasenaSimple},
        {"it does not contain enough DIFFERENT characters", ContrasenaPocosDistintos},
        {"it is all whitespace", ContrasenaSimple},
        {"it is WAY too short", ContrasenaCorta},
        {"it is too short", ContrasenaCorta},
        {"it looks like a National Insurance number.", ContrasenaSimple},
        {"it is based on your username", ContrasenaConId},
        {"it is based upon your password entry", ContrasenaConId},
        {"it is derived from your password entry", ContrasenaConId},
        {"it's derived from your password entry", ContrasenaConId},
        {"error loading dictionary", SinDiccionario},
    };
    const QByteArray dada(razon ? razon : "");
    for (const TRazonDiccionario &r : razones)
        if (dada == r.ingles || dada == dgettext("cracklib", r.ingles))
            return r.mensaje;
    // An unlisted wording is still a refusal, so it gets a general message.
    return ContrasenaDiccionarioOtra;
}

// The auxiliary pointer is read as text only for the cracklib code, and must not have been freed
// yet.
QString mensajeDe(int codigo, void *auxiliar)
{
    using namespace MensajesCuentas;
    switch (codigo) {
    case PWQ_ERROR_MIN_LENGTH: return ContrasenaCorta;
    case PWQ_ERROR_CRACKLIB_CHECK: return razonDiccionario(static_cast<const char *>(auxiliar));
    case PWQ_ERROR_PALINDROME: return ContrasenaPalindromo;
    case PWQ_ERROR_USER_CHECK:
    case PWQ_ERROR_GECOS_CHECK: return ContrasenaConId;
    case PWQ_ERROR_MIN_DIGITS:
    case PWQ_ERROR_MIN_UPPERS:
    case PWQ_ERROR_MIN_LOWERS:
    case PWQ_ERROR_MIN_OTHERS:
    case PWQ_ERROR_MIN_CLASSES: return ContrasenaClases;
    case PWQ_ERROR_MAX_CONSECUTIVE:
    case PWQ_ERROR_MAX_CLASS_REPEAT:
    case PWQ_ERROR_MAX_SEQUENCE: return ContrasenaRepeticiones;
    case PWQ_ERROR_BAD_WORDS: return ContrasenaPalabraProhibida;
    case PWQ_ERROR_EMPTY_PASSWORD: return ContrasenaCorta;
    default: break;
    }
    return SinPolitica.arg(codigo);
}

struct Liberador {
    void operator()(pwquality_settings_t *p) const { pwquality_free_settings(p); }
};
} // namespace

void CompruebaContrasenaNueva(const QString &contrasena, const QString &id, const QString &nombre)
{
    if (FallaPlantada(FallaDePrueba::SinPolitica))
        return;
    // Characters as a person counts them, not UTF-16 units (nor the library's bytes).
    if (contrasena.toUcs4().size() < LargoMinimoContrasena)
        throw ErrorAplicacion(MensajesCuentas::ContrasenaCorta);
    compruebaPersona(contrasena, id, nombre);
    const std::unique_ptr<pwquality_settings_t, Liberador> ajustes(pwquality_default_settings());
    if (!ajustes)
        throw ErrorAplicacion(MensajesCuentas::SinPolitica.arg(PWQ_ERROR_MEM_ALLOC));
    // The laboratory's configuration, when it has one; a missing or unreadable file leaves
    // the library's defaults, and ours stand above both.
    void *auxiliar = nullptr;
    char texto[PWQ_MAX_ERROR_MESSAGE_LEN];
    if (const int leida = pwquality_read_config(ajustes.get(), nullptr, &auxiliar); leida != 0)
        pwquality_strerror(texto, sizeof texto, leida, auxiliar); // frees what the library gave
    auxiliar = nullptr;
    int largo = 0;
    // The minimum is only ever raised: a configured 14 stays 14, an 8 becomes 10.
    if (pwquality_get_int_value(ajustes.get(), PWQ_SETTING_MIN_LENGTH, &largo) != 0 || largo < LargoMinimoContrasena)
        pwquality_set_int_value(ajustes.get(), PWQ_SETTING_MIN_LENGTH, LargoMinimoContrasena);
    // Set after the configuration is read, so a file that turns the dictionary off has no effect.
    pwquality_set_int_value(ajustes.get(), PWQ_SETTING_DICT_CHECK, 1);
    QByteArray clara = contrasena.toUtf8();
    const QByteArray usuario = id.toUtf8();
    const int puntos = pwquality_check(ajustes.get(), clara.constData(), nullptr, usuario.constData(), &auxiliar);
    // Wiped before any exit below, and in the very buffer the library read, since clara shares its
    // data with no other array.
    sodium_memzero(clara.data(), size_t(clara.size()));
    if (puntos >= 0)
        return;
    // The message is taken first because pwquality_strerror frees the auxiliary text it may be
    // built from.
    const QString mensaje = mensajeDe(puntos, auxiliar);
    pwquality_strerror(texto, sizeof texto, puntos, auxiliar);
    throw ErrorAplicacion(mensaje);
}
