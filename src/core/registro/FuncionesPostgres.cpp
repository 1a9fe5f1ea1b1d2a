/*
 * Builds the SQL that puts the record's writing rules into PostgreSQL itself, so a member's
 * connection can read the tables but must append through one function. The templates below carry
 * {NAME} marks and %FIJO%; DefinicionesFunciones fills them through texto and llena and returns
 * the statements in running order. On the server, anexa takes a lock, reads the last entry, and
 * for a new one calls autoriza, which passes signatures, reviews and criteria to their own checks;
 * huella then chains the entry before it is inserted. Accounts have no table: cuenta replays
 * entries, which are the state the checks share.
 */
#include "core/registro/FuncionesPostgres.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/ClavesRegistro.h"
#include "core/registro/Criterios.h"
#include "core/registro/Cuentas.h"

#include <QHash>

namespace {
// A text as an SQL literal.
QString literal(const QString &texto)
{
    // The argument is const and may share its characters with other strings, so the quotes are
    // doubled in a copy; QString separates the two when replace first changes something, and the
    // caller's text stays as it was. What comes in must be the bare value, not yet quoted. Sending
    // a result through here again would turn 'ana' into '''ana''', a literal whose value includes
    // the quote marks, and a comparison with the stored ana would then fail without an error.
    QString t = texto;
    // Inside an SQL literal a quote is written twice, so a'b becomes 'a''b'; left single, it would
    // close the literal and the rest would be read as SQL. A backslash is left alone, which fits
    // PostgreSQL's standard strings, where it is an ordinary character. Line breaks also pass
    // unchanged, and the account prefix needs that: its break must be a real byte 10 to match the
    // chr(10) that clave_cuenta hashes. The values land in bodies delimited by $$, so a value must
    // not hold two dollar signs in a row.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// The SQL with every {NAME} replaced by its literal.
QString llena(QString sql, const QHash<QString, QString> &valores)
{
    // The braces are part of what is searched, so {CAMBIO} is not found inside {CAMBIO_EXTERNO},
    // nor {BLOQUEO} inside {DESBLOQUEO}. QHash gives its pairs in no fixed order, so the result
    // must not depend on it: a value that itself contained another entry's {NAME} would be filled
    // or left according to that order. Other braces in the templates are untouched because no
    // entry has such a name: the {64} and {0,31} of the regular expressions, and the '{}' that is
    // the empty default array of rechaza.
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        sql.replace(QLatin1Char('{') + v.key() + QLatin1Char('}'), v.value());
    // Nothing here checks that the marks ran out. A name missing from the table stays in the text,
    // braces and all, and the server meets it as a syntax error when it checks the body at
    // creation; a table entry that a template does not use is just not found there. A new {NAME}
    // in a template therefore needs its entry in DefinicionesFunciones in the same change. The
    // template came in by value, so the replacements were made in this function's own copy.
    return sql;
}

// Pins name lookup for the functions below, whatever search_path the calling session has set. This
// matters most for anexa, which is SECURITY DEFINER and runs with its owner's rights: a session's
// own path must not decide which table, function or operator a name means. pg_temp is named last
// because PostgreSQL otherwise looks for tables in the temporary schema first. The schema
// estabilidad is not on the path, so the bodies must write estabilidad. before its tables and
// functions. The spaces at both ends keep the clause apart from the words around %FIJO%.
const char *const Fijo = " SET search_path = pg_catalog, pg_temp ";

// "name length:value\n" in UTF-8, as Entrada.cpp writes a field.
const char *const Campo = R"(
CREATE FUNCTION estabilidad.campo(p_nombre text, p_valor text) RETURNS bytea
LANGUAGE sql IMMUTABLE %FIJO% AS $$
  SELECT pg_catalog.convert_to(p_nombre || ' '
      || pg_catalog.octet_length(pg_catalog.convert_to(coalesce(p_valor, ''), 'UTF8'))::text || ':'
      || coalesce(p_valor, '') || pg_catalog.chr(10), 'UTF8')
$$)";

// The exact bytes an entry's hash is taken over. A field carries its length in UTF-8 bytes, not
// characters, so its end is known even when the value holds spaces or line breaks: usuario with
// año gives "usuario 4:año", and an entry without changes gives "cambios 1:0". A null counts as an
// empty text, length 0. Changes follow their position in the array, held by WITH ORDINALITY, and
// not their orden value. The field names, their order and the first line are part of the hash;
// altering one gives other hashes for entries already recorded.
const char *const Forma = R"(
CREATE FUNCTION estabilidad.forma_canonica(p_secuencia bigint, p_instante text, p_desplazamiento integer,
    p_usuario text, p_estacion text, p_accion text, p_contenido_anterior text, p_contenido text, p_detalles text,
    p_cambios jsonb, p_huella_anterior text) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE %FIJO% AS $$
DECLARE f bytea; c jsonb;
BEGIN
  f := pg_catalog.convert_to('estabilidad-registro 1' || pg_catalog.chr(10), 'UTF8')
    || estabilidad.campo('secuencia', p_secuencia::text)
    || estabilidad.campo('instante', p_instante)
    || estabilidad.campo('desplazamiento', p_desplazamiento::text)
    || estabilidad.campo('usuario', p_usuario)
    || estabilidad.campo('estacion', p_estacion)
    || estabilidad.campo('accion', p_accion)
    || estabilidad.campo('contenido_anterior', p_contenido_anterior)
    || estabilidad.campo('contenido', p_contenido)
    || estabilidad.campo('detalles', p_detalles)
    || estabilidad.campo('cambios', pg_catalog.jsonb_array_length(p_cambios)::text);
  FOR c IN SELECT t.x FROM pg_catalog.jsonb_array_elements(p_cambios) WITH ORDINALITY AS t(x, i) ORDER BY t.i LOOP
    f := f || estabilidad.campo('orden', c->>'orden') || estabilidad.campo('lugar', c->>'lugar')
           || estabilidad.campo('anterior', c->>'anterior') || estabilidad.campo('nuevo', c->>'nuevo');
  END LOOP;
  RETURN f || estabilidad.campo('huella_anterior', p_huella_anterior);
END $$)";

// The previous entry's hash is one of the fields, and that makes the chain: the hash of entry 3
// covers that of entry 2, which covers that of entry 1, so a changed detail in entry 1 no longer
// matches what follows. For the first entry anexa passes 64 zeros. A content's bytes are not
// hashed here, just their SHA-256 in contenido, which anexa compares with the bytes when it first
// stores them. The instant comes in as the stored text, so no time zone or date setting of the
// session can alter the result, as IMMUTABLE requires.
const char *const Huella = R"(
CREATE FUNCTION estabilidad.huella(p_secuencia bigint, p_instante text, p_desplazamiento integer,
    p_usuario text, p_estacion text, p_accion text, p_contenido_anterior text, p_contenido text, p_detalles text,
    p_cambios jsonb, p_huella_anterior text) RETURNS text
LANGUAGE sql IMMUTABLE %FIJO% AS $$
  SELECT pg_catalog.encode(pg_catalog.sha256(estabilidad.forma_canonica(p_secuencia, p_instante, p_desplazamiento,
      p_usuario, p_estacion, p_accion, p_contenido_anterior, p_contenido, p_detalles, p_cambios, p_huella_anterior)),
      'hex')
$$)";

// The way a rule says no. It raises and does not return, so callers write PERFORM rechaza with no
// RETURN after it, and a check that ends normally is the permission. The error undoes the whole
// call of anexa: if the third entry of an array is refused, the first two are not kept, nor is a
// login that prepara_login made on the way. The text is a pattern for format, so a literal percent
// sign must be doubled and there must be enough values for its marks. The code EA001 tells a
// refusal from the server's other errors.
const char *const Rechaza = R"(
CREATE FUNCTION estabilidad.rechaza(p_texto text, VARIADIC p_valores text[] DEFAULT '{}') RETURNS void
LANGUAGE plpgsql %FIJO% AS $$
BEGIN
  RAISE EXCEPTION USING MESSAGE = pg_catalog.format(p_texto, VARIADIC p_valores), ERRCODE = 'EA001';
END $$)";

// The content an account's entries name (CuentaClave).
const char *const ClaveCuenta = R"(
CREATE FUNCTION estabilidad.clave_cuenta(p_id text) RETURNS text
LANGUAGE sql IMMUTABLE %FIJO% AS $$
  SELECT pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to('estabilidad-cuenta 1' || pg_catalog.chr(10)
      || pg_catalog.lower(p_id) || pg_catalog.chr(10), 'UTF8')), 'hex')
$$)";

// The content a criterion's entries name (CriterioClave).
const char *const ClaveCriterio = R"(
CREATE FUNCTION estabilidad.clave_criterio(p_metodo text) RETURNS text
LANGUAGE sql IMMUTABLE %FIJO% AS $$
  SELECT pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to({PREFIJO_CRITERIO} || p_metodo
      || pg_catalog.chr(10), 'UTF8')), 'hex')
$$)";

// An account as its entries leave it (Cuentas::leeCuenta), and whom its last reset names.
const char *const Cuenta = R"(
CREATE FUNCTION estabilidad.cuenta(p_id text, OUT existe boolean, OUT id text, OUT nombre text, OUT roles jsonb,
    OUT activa boolean, OUT bloqueada boolean, OUT fallos integer, OUT provisional boolean,
    OUT instante_contrasena text, OUT restablecida_por text, OUT restablecida_en bigint)
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE e record; d jsonb;
BEGIN
  existe := false; activa := true; bloqueada := false; fallos := 0; provisional := false; roles := '[]';
  FOR e IN SELECT x.secuencia, x.accion, x.detalles, x.instante FROM estabilidad.entradas x
           WHERE x.contenido = estabilidad.clave_cuenta(p_id) ORDER BY x.secuencia LOOP
    d := e.detalles::jsonb;
    IF e.accion = {ALTA} THEN
      IF existe THEN CONTINUE; END IF;
      existe := true; id := d->>'usuario'; nombre := d->>'nombre'; roles := coalesce(d->'roles', '[]');
      instante_contrasena := e.instante; provisional := coalesce(d->>'por', '') <> '';
    ELSIF NOT existe THEN
      CONTINUE;
    ELSIF e.accion = {RESTABLECIDA} THEN
      instante_contrasena := e.instante; provisional := true; fallos := 0;
      restablecida_por := d->>'por'; restablecida_en := e.secuencia;
    ELSIF e.accion = {CAMBIO} THEN
      instante_contrasena := e.instante; provisional := false; fallos := 0;
    ELSIF e.accion = {INCORRECTA} THEN fallos := fallos + 1;
    ELSIF e.accion = {CORRECTA} THEN fallos := 0;
    ELSIF e.accion = {BLOQUEO} THEN bloqueada := true;
    ELSIF e.accion IN ({DESBLOQUEO}, {DESBLOQUEO_DUENO}) THEN bloqueada := false; fallos := 0;
    ELSIF e.accion = {BAJA} THEN activa := false;
    END IF;
  END LOOP;
END $$)";

// Takes the days from the latest validity entry; when none gives a number, from the record's first
// entry, if that is its creation. Missing or 0 days means no expiry, and a later 0 wins over the
// initial value because the fallback looks for NULL, not for zero. With 90 days, a password set at
// noon on day 1 is expired from noon on day 91, that instant included. Counting in 24-hour steps
// keeps clock changes of a time zone out of the sum. cuenta_propia asks this for signatures and
// reviews; a password change is not held back by it.
const char *const Vencida = R"(
CREATE FUNCTION estabilidad.vencida(p_puesta text, p_ahora text) RETURNS boolean
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE dias integer;
BEGIN
  SELECT (x.detalles::jsonb->>'dias')::integer INTO dias FROM estabilidad.entradas x
   WHERE x.contenido = {VIGENCIA_CLAVE} AND x.accion = {VIGENCIA} ORDER BY x.secuencia DESC LIMIT 1;
  IF dias IS NULL THEN
    SELECT (x.detalles::jsonb->>{VIGENCIA_INICIAL})::integer INTO dias FROM estabilidad.entradas x
     WHERE x.secuencia = 1 AND x.accion = {CREACION};
  END IF;
  RETURN coalesce(dias, 0) > 0 AND p_puesta::timestamptz + dias * interval '24 hours' <= p_ahora::timestamptz;
END $$)";

// Whether an entry may be of that study: it names it, or it names none (recorded before
// studies were named); with no study asked, every entry.
const char *const DelEstudio = R"(
CREATE FUNCTION estabilidad.del_estudio(p_detalles text, p_estudio text) RETURNS boolean
LANGUAGE sql IMMUTABLE %FIJO% AS $$
  SELECT p_estudio IS NULL OR coalesce(p_detalles::jsonb->>'estudio', p_estudio) = p_estudio
$$)";

// The login that owns the record (its schema): the one who created it.
const char *const Dueno = R"(
CREATE FUNCTION estabilidad.dueno() RETURNS text
LANGUAGE sql STABLE %FIJO% AS $$
  SELECT pg_catalog.pg_get_userbyid(n.nspowner)::text FROM pg_catalog.pg_namespace n WHERE n.nspname = 'estabilidad'
$$)";

// cuenta finds an account whatever the case of the ID, since clave_cuenta lowers it, so c.id =
// p_login is needed to demand the exact login: with an account Ana, the login ana is not accepted.
// Two wrong passwords in a row still pass and the third does not, even before a lock entry is
// written. An unknown login gives false and not NULL, because cuenta starts existe at false; a
// NULL would make the callers' IF NOT skip the refusal. Since autoriza asks this for ALTA, anexa
// adds no account until an administrator's account exists.
const char *const EsAdministrador = R"(
CREATE FUNCTION estabilidad.es_administrador(p_login text) RETURNS boolean
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE c record;
BEGIN
  SELECT * INTO c FROM estabilidad.cuenta(p_login);
  RETURN c.existe AND c.id = p_login AND c.activa AND NOT c.bloqueada AND c.fallos < 3
     AND c.roles @> pg_catalog.jsonb_build_array({ROL_ADMINISTRADOR}::text);
END $$)";

// Who may set a laboratory's acceptance criterion: an active, unlocked administrator or approver.
const char *const PuedeFijarCriterios = R"(
CREATE FUNCTION estabilidad.puede_fijar_criterios(p_login text) RETURNS boolean
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE c record;
BEGIN
  SELECT * INTO c FROM estabilidad.cuenta(p_login);
  RETURN c.existe AND c.id = p_login AND c.activa AND NOT c.bloqueada AND c.fallos < 3
     AND (c.roles @> pg_catalog.jsonb_build_array({ROL_ADMINISTRADOR}::text)
          OR c.roles @> pg_catalog.jsonb_build_array({ROL_APROBADOR}::text));
END $$)";

// A criterion's version: from such a login, naming it, well formed, the next version of its method's.
const char *const AutorizaCriterio = R"(
CREATE FUNCTION estabilidad.autoriza_criterio(p_quien text, p_contenido text, p_d jsonb) RETURNS void
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE v_metodo text := p_d->>'metodo'; v_previas bigint;
BEGIN
  IF NOT estabilidad.puede_fijar_criterios(p_quien) OR p_d->>'por' IS DISTINCT FROM p_quien THEN
    PERFORM estabilidad.rechaza({SOLO_CRITERIOS}, {CRITERIO});
  END IF;
  IF v_metodo IS NULL OR v_metodo = '' OR v_metodo IS DISTINCT FROM pg_catalog.btrim(v_metodo)
     OR p_contenido IS DISTINCT FROM estabilidad.clave_criterio(v_metodo)
     OR coalesce(pg_catalog.btrim(p_d->>'motivo'), '') = ''
     OR pg_catalog.jsonb_typeof(p_d->'margen') IS DISTINCT FROM 'number'
     OR pg_catalog.jsonb_typeof(p_d->'confianza') IS DISTINCT FROM 'number'
     OR NOT ((p_d->>'margen')::numeric > 0 AND (p_d->>'margen')::numeric < 100)
     OR NOT ((p_d->>'confianza')::numeric > 0.5 AND (p_d->>'confianza')::numeric < 1)
     OR coalesce(p_d->>'regla', '') NOT IN ({REGLA_SIMULTANEA}, {REGLA_POR_CONDICION})
     OR coalesce(p_d->>'lados', '') NOT IN ({LADOS_DOS}, {LADOS_PERDIDA})
     OR coalesce(p_d->>'modelo', '') NOT IN ({MODELO_BLOQUES}, {MODELO_ORIGINAL})
     OR coalesce(p_d->>'version', '') !~ '^[1-9][0-9]{0,8}$' THEN
    PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, {CRITERIO});
  END IF;
  SELECT count(*) INTO v_previas FROM estabilidad.entradas x WHERE x.contenido = p_contenido AND x.accion = {CRITERIO};
  IF (p_d->>'version')::bigint <> v_previas + 1 THEN PERFORM estabilidad.rechaza({VERSION_CRITERIO}, v_metodo); END IF;
END $$)";

// A login may become an account only when it is a plain login: no privilege of its own,
// a member of no role but the record's, with no members, owning neither the record nor a
// database.
const char *const Adoptable = R"(
CREATE FUNCTION estabilidad.adoptable(p_login text) RETURNS boolean
LANGUAGE plpgsql STABLE %FIJO% AS $$
BEGIN
  RETURN NOT (EXISTS (SELECT FROM pg_catalog.pg_roles r WHERE r.rolname = p_login
               AND (r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls))
     OR EXISTS (SELECT FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
                  JOIN pg_catalog.pg_roles u ON u.oid = m.member
                 WHERE u.rolname = p_login AND g.rolname NOT IN ({ROL_USUARIOS}, {ROL_CUENTAS}))
     OR EXISTS (SELECT FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid
                 WHERE g.rolname = p_login)
     OR EXISTS (SELECT FROM pg_catalog.pg_namespace n WHERE n.nspname = 'estabilidad'
                   AND pg_catalog.pg_get_userbyid(n.nspowner) = p_login)
     OR EXISTS (SELECT FROM pg_catalog.pg_database b WHERE pg_catalog.pg_get_userbyid(b.datdba) = p_login));
END $$)";

// The account's login with this password (a SCRAM verifier): made, or a plain one adopted.
const char *const PreparaLogin = R"(
CREATE FUNCTION estabilidad.prepara_login(p_login text, p_verificador text) RETURNS void
LANGUAGE plpgsql %FIJO% SET client_min_messages = warning AS $$
BEGIN
  IF p_verificador IS NULL
     OR p_verificador !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
    PERFORM estabilidad.rechaza({SIN_VERIFICADOR});
  END IF;
  IF EXISTS (SELECT FROM pg_catalog.pg_roles r WHERE r.rolname = p_login) THEN
    IF NOT estabilidad.adoptable(p_login) THEN PERFORM estabilidad.rechaza({NO_ADOPTABLE}, p_login); END IF;
    EXECUTE pg_catalog.format('ALTER ROLE %I LOGIN PASSWORD %L', p_login, p_verificador);
  ELSE
    EXECUTE pg_catalog.format('CREATE ROLE %I LOGIN PASSWORD %L', p_login, p_verificador);
  END IF;
  EXECUTE pg_catalog.format('GRANT %I, %I TO %I', {ROL_USUARIOS}, {ROL_CUENTAS}, p_login);
END $$)";

// A content's last state in its study when no change started from it; the refusal
// otherwise. A study named ("estudio") weighs that study's entries and those recorded
// before studies were named; none named, every entry of the content.
const char *const EstadoVigente = R"(
CREATE FUNCTION estabilidad.estado_vigente(p_contenido text, p_estudio text) RETURNS bigint
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE v_ultimo bigint;
BEGIN
  SELECT max(x.secuencia) INTO v_ultimo FROM estabilidad.entradas x
   WHERE x.contenido = p_contenido AND x.accion IN ({INCORPORACION}, {GUARDADO}, {CAMBIO_EXTERNO})
     AND estabilidad.del_estudio(x.detalles, p_estudio);
  IF v_ultimo IS NULL OR EXISTS (
       SELECT FROM estabilidad.entradas g
        WHERE g.contenido_anterior = p_contenido AND g.accion IN ({GUARDADO}, {CAMBIO_EXTERNO})
          AND g.secuencia > v_ultimo AND estabilidad.del_estudio(g.detalles, p_estudio)
          AND NOT EXISTS (SELECT FROM estabilidad.entradas a
                           WHERE a.accion = {NO_REEMPLAZADO} AND a.secuencia > g.secuencia
                             AND a.contenido_anterior = g.contenido_anterior AND a.contenido = g.contenido)) THEN
    PERFORM estabilidad.rechaza({NO_VIGENTE});
  END IF;
  RETURN v_ultimo;
END $$)";

// The last entry that recorded or changed a content in its study (its state, its file not
// replaced): what a review must reach (TEstadoArchivo's ultimoCambio).
const char *const UltimoCambio = R"(
CREATE FUNCTION estabilidad.ultimo_cambio(p_contenido text, p_estudio text) RETURNS bigint
LANGUAGE sql STABLE %FIJO% AS $$
  SELECT max(x.secuencia) FROM estabilidad.entradas x
   WHERE x.contenido = p_contenido AND x.accion IN ({INCORPORACION}, {GUARDADO}, {CAMBIO_EXTERNO}, {NO_REEMPLAZADO})
     AND estabilidad.del_estudio(x.detalles, p_estudio)
$$)";

// The contents a content's history passes through: its study's states back to its
// incorporation, its first save or the copy it started as, as Linajes::linaje walks them.
const char *const ContenidosHistoria = R"(
CREATE FUNCTION estabilidad.contenidos_historia(p_contenido text, p_estudio text) RETURNS SETOF text
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE v_x text := p_contenido; v_limite bigint := 9223372036854775807; e record;
BEGIN
  WHILE v_x <> '' LOOP
    SELECT x.secuencia, x.accion, x.contenido_anterior, x.detalles INTO e FROM estabilidad.entradas x
     WHERE x.contenido = v_x AND x.accion IN ({INCORPORACION}, {GUARDADO}, {CAMBIO_EXTERNO})
       AND x.secuencia <= v_limite AND estabilidad.del_estudio(x.detalles, p_estudio)
     ORDER BY x.secuencia DESC LIMIT 1;
    EXIT WHEN NOT FOUND;
    RETURN NEXT v_x;
    EXIT WHEN e.accion = {INCORPORACION} OR (e.detalles::jsonb->'copia_de') IS NOT NULL;
    v_x := e.contenido_anterior;
    v_limite := e.secuencia - 1;
  END LOOP;
END $$)";

// An account's own act (a signature, a review): from its own login, usable, its password
// not waiting to be replaced, its printed name; the account as it stands.
const char *const CuentaPropia = R"(
CREATE FUNCTION estabilidad.cuenta_propia(p_quien text, p_accion text, p_d jsonb, p_ahora text,
    OUT id text, OUT nombre text, OUT roles jsonb, OUT restablecida_por text, OUT restablecida_en bigint)
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE c record;
BEGIN
  SELECT * INTO c FROM estabilidad.cuenta(coalesce(p_d->>'usuario', ''));
  IF NOT c.existe THEN PERFORM estabilidad.rechaza({CUENTA_NO_EXISTE}, coalesce(p_d->>'usuario', '')); END IF;
  IF c.id IS DISTINCT FROM p_quien OR p_d->>'usuario' IS DISTINCT FROM c.id THEN
    PERFORM estabilidad.rechaza({SOLO_PROPIA}, p_accion, c.id);
  END IF;
  IF NOT c.activa THEN PERFORM estabilidad.rechaza({INACTIVA}, c.id); END IF;
  IF c.bloqueada OR c.fallos >= 3 THEN PERFORM estabilidad.rechaza({BLOQUEADA}, c.id); END IF;
  IF c.provisional OR estabilidad.vencida(c.instante_contrasena, p_ahora) THEN
    PERFORM estabilidad.rechaza({POR_CAMBIAR}, c.id);
  END IF;
  IF p_d->>'nombre' IS DISTINCT FROM c.nombre THEN PERFORM estabilidad.rechaza({NOMBRE_AJENO}, c.id); END IF;
  id := c.id; nombre := c.nombre; roles := c.roles;
  restablecida_por := c.restablecida_por; restablecida_en := c.restablecida_en;
END $$)";

// A review of a content's history: the reviewer's own act, holding the role revisor or
// aprobador, the content a state of its study no change started from, up to an entry
// between its last change and the record's last, and by someone who saved, incorporated or
// signed none of that history.
const char *const AutorizaRevision = R"(
CREATE FUNCTION estabilidad.autoriza_revision(p_quien text, p_contenido text, p_d jsonb, p_ahora text) RETURNS void
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE c record; v_autor bigint; v_hasta bigint; v_estudio text := p_d->>'estudio';
BEGIN
  SELECT * INTO c FROM estabilidad.cuenta_propia(p_quien, {REVISION}, p_d, p_ahora);
  IF NOT (c.roles @> pg_catalog.jsonb_build_array({ROL_REVISOR}::text)
          OR c.roles @> pg_catalog.jsonb_build_array({ROL_APROBADOR}::text)) THEN
    PERFORM estabilidad.rechaza({SIN_ROL_REVISION}, c.id);
  END IF;
  PERFORM estabilidad.estado_vigente(p_contenido, v_estudio);
  IF coalesce(p_d->>'hasta', '') !~ '^[0-9]{1,18}$' THEN PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, {REVISION}); END IF;
  v_hasta := (p_d->>'hasta')::bigint;
  IF v_hasta < estabilidad.ultimo_cambio(p_contenido, v_estudio)
     OR v_hasta > (SELECT max(x.secuencia) FROM estabilidad.entradas x) THEN
    PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, {REVISION});
  END IF;
  SELECT min(x.secuencia) INTO v_autor FROM estabilidad.entradas x
   WHERE x.contenido IN (SELECT estabilidad.contenidos_historia(p_contenido, v_estudio))
     AND estabilidad.del_estudio(x.detalles, v_estudio)
     AND ((x.accion IN ({INCORPORACION}, {GUARDADO}, {CAMBIO_EXTERNO})
           AND pg_catalog.lower(x.usuario) = pg_catalog.lower(c.id))
          OR (x.accion = {FIRMA} AND pg_catalog.lower(x.detalles::jsonb->>'usuario') = pg_catalog.lower(c.id)));
  IF v_autor IS NOT NULL THEN PERFORM estabilidad.rechaza({AUTOR_HISTORIAL}, c.id, v_autor::text); END IF;
END $$)";

// A signature: from the account's own login, the account able to sign with that meaning,
// the content a state of its study no change started from, the signing rules (a review
// and an approval after the history's review), and the reset named. A signature that
// names its study ("estudio") is weighed against that study's entries and those recorded
// before studies were named; one that names none, against every entry of the content.
const char *const AutorizaFirma = R"(
CREATE FUNCTION estabilidad.autoriza_firma(p_quien text, p_contenido text, p_d jsonb, p_ahora text) RETURNS void
LANGUAGE plpgsql STABLE %FIJO% AS $$
DECLARE c record; v_sig text := p_d->>'significado'; v_rol text; v_previo text; v_ultimo bigint; v_f jsonb;
        v_esperado text; v_estudio text := p_d->>'estudio';
BEGIN
  SELECT * INTO c FROM estabilidad.cuenta_propia(p_quien, {FIRMA}, p_d, p_ahora);
  IF c.restablecida_en IS NOT NULL AND NOT EXISTS (
       SELECT FROM estabilidad.entradas x WHERE x.secuencia > c.restablecida_en AND x.accion = {FIRMA}
          AND x.detalles::jsonb->>'usuario' = c.id) THEN
    v_esperado := c.restablecida_por;
  END IF;
  IF p_d->>'restablecida_por' IS DISTINCT FROM v_esperado THEN
    PERFORM estabilidad.rechaza({RESTABLECIMIENTO_OMITIDO}, c.id);
  END IF;
  v_rol := CASE v_sig WHEN {SIG_REALIZADO} THEN {ROL_ANALISTA} WHEN {SIG_REVISADO} THEN {ROL_REVISOR}
                      WHEN {SIG_APROBADO} THEN {ROL_APROBADOR} END;
  v_previo := CASE v_sig WHEN {SIG_REVISADO} THEN {SIG_REALIZADO} WHEN {SIG_APROBADO} THEN {SIG_REVISADO} END;
  IF v_rol IS NULL THEN PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, {FIRMA}); END IF;
  IF NOT c.roles @> pg_catalog.jsonb_build_array(v_rol) THEN
    PERFORM estabilidad.rechaza({SIN_ROL}, c.id, v_sig);
  END IF;
  v_ultimo := estabilidad.estado_vigente(p_contenido, v_estudio);
  FOR v_f IN SELECT x.detalles::jsonb FROM estabilidad.entradas x
              WHERE x.contenido = p_contenido AND x.accion = {FIRMA} AND x.secuencia > v_ultimo
                AND estabilidad.del_estudio(x.detalles, v_estudio) LOOP
    IF v_f->>'significado' = v_sig THEN PERFORM estabilidad.rechaza({REPETIDA}, v_sig); END IF;
    IF pg_catalog.lower(v_f->>'usuario') = pg_catalog.lower(c.id) THEN
      PERFORM estabilidad.rechaza({MISMA_PERSONA}, c.id);
    END IF;
  END LOOP;
  IF v_previo IS NOT NULL AND NOT EXISTS (
       SELECT FROM estabilidad.entradas x WHERE x.contenido = p_contenido AND x.accion = {FIRMA}
          AND x.secuencia > v_ultimo AND x.detalles::jsonb->>'significado' = v_previo
          AND estabilidad.del_estudio(x.detalles, v_estudio)) THEN
    PERFORM estabilidad.rechaza({FUERA_DE_ORDEN}, v_sig);
  END IF;
  IF v_sig IN ({SIG_REVISADO}, {SIG_APROBADO}) AND NOT EXISTS (
       SELECT FROM estabilidad.entradas r WHERE r.contenido = p_contenido AND r.accion = {REVISION}
          AND r.secuencia > v_ultimo AND estabilidad.del_estudio(r.detalles, v_estudio)
          AND (r.detalles::jsonb->>'hasta')::bigint >= estabilidad.ultimo_cambio(p_contenido, v_estudio)) THEN
    PERFORM estabilidad.rechaza({SIN_REVISION}, v_sig);
  END IF;
END $$)";

// Whether the calling login may append this entry; a refusal otherwise.
const char *const Autoriza = R"(
CREATE FUNCTION estabilidad.autoriza(p_quien text, p_accion text, p_contenido text, p_d jsonb, p_bytes bytea,
    p_verificador text, p_ahora text) RETURNS void
LANGUAGE plpgsql %FIJO% AS $$
DECLARE c record; v_id text := p_d->>'usuario'; v_roles jsonb;
BEGIN
  IF p_accion IN ({INCORPORACION}, {GUARDADO}, {NO_REEMPLAZADO}, {IMPRESION}, {VISTA_PREVIA}, {EXPORTACION},
                  {VALIDACION}, {CAMBIO_EXTERNO}, {VISTA_PANTALLA}, {IMPRESION_PDF}) THEN
    -- never an account's content under another action
    IF p_bytes IS NOT NULL AND (pg_catalog.position(p_bytes, {PREFIJO_CUENTA}::bytea) = 1
                                OR pg_catalog.position(p_bytes, {PREFIJO_VIGENCIA}::bytea) = 1) THEN
      PERFORM estabilidad.rechaza({CONTENIDO_DE_CUENTA});
    END IF;
    -- changes made outside the program are taken in only with the reason for them
    IF p_accion = {CAMBIO_EXTERNO} AND coalesce(pg_catalog.btrim(p_d->>'motivo'), '') = '' THEN
      PERFORM estabilidad.rechaza({SIN_MOTIVO}, p_accion);
    END IF;
    IF p_bytes IS NOT NULL AND pg_catalog.position(p_bytes, {PREFIJO_CRITERIO}::bytea) = 1 THEN
      PERFORM estabilidad.rechaza({CONTENIDO_DE_CRITERIO});
    END IF;
    RETURN;
  END IF;
  IF p_accion IN ({CREACION}, {ACTUALIZACION}) THEN PERFORM estabilidad.rechaza({SOLO_DUENO}, p_accion); END IF;
  IF p_accion = {CRITERIO} THEN
    PERFORM estabilidad.autoriza_criterio(p_quien, p_contenido, p_d);
    RETURN;
  END IF;
  IF p_accion = {VIGENCIA} THEN
    IF NOT estabilidad.es_administrador(p_quien) OR p_d->>'por' IS DISTINCT FROM p_quien THEN
      PERFORM estabilidad.rechaza({SOLO_ADMINISTRADOR}, p_accion);
    END IF;
    IF p_contenido <> {VIGENCIA_CLAVE} OR coalesce(p_d->>'dias', '') !~ '^[0-9]{1,4}$'
       OR (p_d->>'dias')::integer > 3650 THEN
      PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, p_accion);
    END IF;
    RETURN;
  END IF;
  -- the window's record moved to another address: any member, naming both, no content
  IF p_accion = {CAMBIO_DIRECCION} THEN
    IF p_contenido <> '' OR coalesce(p_d->>'desde', '') = '' OR coalesce(p_d->>'hacia', '') = ''
       OR p_d->>'desde' = p_d->>'hacia' THEN
      PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, p_accion);
    END IF;
    RETURN;
  END IF;
  IF p_accion NOT IN ({ALTA}, {RESTABLECIDA}, {CAMBIO}, {INCORRECTA}, {CORRECTA}, {BLOQUEO}, {DESBLOQUEO}, {BAJA},
                      {FIRMA}, {REVISION}, {INTENTO_DESCONOCIDA}, {INTENTO_BLOQUEADA}, {DESBLOQUEO_DUENO}) THEN
    PERFORM estabilidad.rechaza({DESCONOCIDA}, p_accion);
  END IF;
  IF v_id IS NULL THEN PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, p_accion); END IF;
  -- a password tried on an ID no account has: any member, naming no content
  IF p_accion = {INTENTO_DESCONOCIDA} THEN
    IF p_contenido <> '' OR (p_d->'contrasena') IS NOT NULL THEN
      PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, p_accion);
    END IF;
    SELECT * INTO c FROM estabilidad.cuenta(v_id);
    IF c.existe THEN PERFORM estabilidad.rechaza({CUENTA_EXISTE}, v_id); END IF;
    RETURN;
  END IF;
  IF p_accion = {FIRMA} THEN
    PERFORM estabilidad.autoriza_firma(p_quien, p_contenido, p_d, p_ahora);
    RETURN;
  END IF;
  IF p_accion = {REVISION} THEN
    PERFORM estabilidad.autoriza_revision(p_quien, p_contenido, p_d, p_ahora);
    RETURN;
  END IF;
  IF p_contenido IS DISTINCT FROM estabilidad.clave_cuenta(v_id) OR (p_d->'contrasena') IS NOT NULL THEN
    PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, p_accion);
  END IF;
  SELECT * INTO c FROM estabilidad.cuenta(v_id);
  IF p_accion IN ({ALTA}, {RESTABLECIDA}, {DESBLOQUEO}, {BAJA})
     OR (p_accion = {BLOQUEO} AND (p_d->'causa') IS NULL) THEN
    IF NOT estabilidad.es_administrador(p_quien) OR p_d->>'por' IS DISTINCT FROM p_quien THEN
      PERFORM estabilidad.rechaza({SOLO_ADMINISTRADOR}, p_accion);
    END IF;
  END IF;
  -- the owner's unlock, never a member's: the owner's login, named in it
  IF p_accion = {DESBLOQUEO_DUENO}
     AND (p_quien IS DISTINCT FROM estabilidad.dueno() OR p_d->>'dueno' IS DISTINCT FROM p_quien) THEN
    PERFORM estabilidad.rechaza({SOLO_DUENO}, p_accion);
  END IF;
  IF p_accion = {ALTA} THEN
    v_roles := p_d->'roles';
    IF c.existe OR EXISTS (SELECT FROM estabilidad.contenidos x WHERE x.huella = p_contenido) THEN
      PERFORM estabilidad.rechaza({ID_USADO}, v_id);
    END IF;
    IF v_id !~ '^[A-Za-z0-9][A-Za-z0-9._-]{0,31}$' OR coalesce(pg_catalog.btrim(p_d->>'nombre'), '') = ''
       OR pg_catalog.jsonb_typeof(v_roles) IS DISTINCT FROM 'array' OR pg_catalog.jsonb_array_length(v_roles) = 0
       OR EXISTS (SELECT FROM pg_catalog.jsonb_array_elements_text(v_roles) r(x)
                   WHERE r.x NOT IN ({ROL_ANALISTA}, {ROL_REVISOR}, {ROL_APROBADOR}, {ROL_ADMINISTRADOR}))
       OR (v_roles @> pg_catalog.jsonb_build_array({ROL_ADMINISTRADOR}::text)
           AND pg_catalog.jsonb_array_length(v_roles) > 1) THEN
      PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, p_accion);
    END IF;
    PERFORM estabilidad.prepara_login(v_id, p_verificador);
    RETURN;
  END IF;
  IF NOT c.existe THEN PERFORM estabilidad.rechaza({CUENTA_NO_EXISTE}, v_id); END IF;
  IF p_accion IN ({CAMBIO}, {CORRECTA}) AND c.id IS DISTINCT FROM p_quien THEN
    PERFORM estabilidad.rechaza({SOLO_PROPIA}, p_accion, c.id);
  END IF;
  IF p_accion = {CAMBIO} THEN
    IF NOT c.activa THEN PERFORM estabilidad.rechaza({INACTIVA}, c.id); END IF;
    IF c.bloqueada OR c.fallos >= 3 THEN PERFORM estabilidad.rechaza({BLOQUEADA}, c.id); END IF;
  ELSIF p_accion = {BLOQUEO} AND (p_d->'causa') IS NOT NULL THEN
    IF c.fallos < 3 THEN PERFORM estabilidad.rechaza({SIN_BLOQUEO}, c.id); END IF;
  ELSIF p_accion IN ({INTENTO_BLOQUEADA}, {DESBLOQUEO_DUENO}) THEN
    IF p_accion = {DESBLOQUEO_DUENO} AND NOT c.activa THEN PERFORM estabilidad.rechaza({INACTIVA}, c.id); END IF;
    IF NOT (c.bloqueada OR c.fallos >= 3) THEN PERFORM estabilidad.rechaza({NO_BLOQUEADA}, c.id); END IF;
  ELSIF p_accion = {RESTABLECIDA} THEN
    IF NOT c.activa THEN PERFORM estabilidad.rechaza({INACTIVA}, c.id); END IF;
    PERFORM estabilidad.prepara_login(c.id, p_verificador);
  END IF;
END $$)";

// The one way in: the entries, numbered, stamped and chained here; what was appended.
const char *const Anexa = R"(
CREATE FUNCTION estabilidad.anexa(p_entradas jsonb) RETURNS jsonb
LANGUAGE plpgsql SECURITY DEFINER %FIJO% AS $$
DECLARE
  v_quien text := session_user::text; v_ahora text; v_ultima bigint; v_previa text; v_anterior text;
  v_n jsonb; v_i bigint; v_accion text; v_ant text; v_cont text; v_det text; v_d jsonb; v_cambios jsonb;
  v_bytes bytea; v_guardado bytea; v_huella text; v_resultado jsonb := '[]';
BEGIN
  PERFORM pg_catalog.pg_advisory_xact_lock({CERROJO});
  SELECT x.secuencia, x.huella INTO v_ultima, v_previa FROM estabilidad.entradas x ORDER BY x.secuencia DESC LIMIT 1;
  v_ultima := coalesce(v_ultima, 0);
  v_previa := coalesce(v_previa, pg_catalog.repeat('0', 64));
  v_ahora := pg_catalog.to_char(pg_catalog.date_trunc('milliseconds', pg_catalog.clock_timestamp()) AT TIME ZONE 'UTC',
                                'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
  IF pg_catalog.jsonb_typeof(p_entradas) IS DISTINCT FROM 'array' THEN
    PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, '');
  END IF;
  FOR v_n, v_i IN SELECT t.x, t.i FROM pg_catalog.jsonb_array_elements(p_entradas) WITH ORDINALITY AS t(x, i)
                  ORDER BY t.i LOOP
    v_accion := coalesce(v_n->>'accion', '');
    v_ant := coalesce(v_n->>'contenido_anterior', '');
    v_cont := coalesce(v_n->>'contenido', '');
    v_det := coalesce(v_n->>'detalles', '');
    v_cambios := coalesce(v_n->'cambios', '[]');
    BEGIN
      v_d := v_det::jsonb;
      v_bytes := pg_catalog.decode(v_n->>'bytes', 'base64');
    EXCEPTION WHEN others THEN
      PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, v_accion);
    END;
    IF pg_catalog.jsonb_typeof(v_d) IS DISTINCT FROM 'object' OR pg_catalog.jsonb_typeof(v_cambios) <> 'array'
       OR (v_cont <> '' AND v_cont !~ '^[0-9a-f]{64}$') OR (v_ant <> '' AND v_ant !~ '^[0-9a-f]{64}$') THEN
      PERFORM estabilidad.rechaza({DATOS_INVALIDOS}, v_accion);
    END IF;
    IF coalesce(v_n->>'solo_si_nuevo', 'false') = 'true' AND v_cont <> '' AND EXISTS (
         SELECT FROM estabilidad.entradas x WHERE x.contenido = v_cont AND x.accion IN ({INCORPORACION}, {GUARDADO})) THEN
      CONTINUE;
    END IF;
    v_guardado := NULL;
    IF v_cont <> '' THEN
      SELECT x.bytes INTO v_guardado FROM estabilidad.contenidos x WHERE x.huella = v_cont;
      IF FOUND THEN
        v_bytes := NULL;
      ELSIF v_bytes IS NULL OR pg_catalog.length(v_bytes) = 0 THEN
        PERFORM estabilidad.rechaza({CONTENIDO_FALTA});
      ELSIF pg_catalog.encode(pg_catalog.sha256(v_bytes), 'hex') <> v_cont THEN
        PERFORM estabilidad.rechaza({CONTENIDO_AJENO});
      ELSE
        v_guardado := v_bytes;
      END IF;
    ELSE
      v_bytes := NULL;
    END IF;
    PERFORM estabilidad.autoriza(v_quien, v_accion, v_cont, v_d, v_guardado, v_n->>'verificador', v_ahora);
    v_ultima := v_ultima + 1;
    v_anterior := v_previa;
    v_huella := estabilidad.huella(v_ultima, v_ahora, coalesce((v_n->>'desplazamiento')::integer, 0), v_quien,
                                   coalesce(v_n->>'estacion', ''), v_accion, v_ant, v_cont, v_det, v_cambios, v_previa);
    INSERT INTO estabilidad.entradas (secuencia, instante, desplazamiento, usuario, estacion, accion,
                                      contenido_anterior, contenido, detalles, huella_anterior, huella)
    VALUES (v_ultima, v_ahora, coalesce((v_n->>'desplazamiento')::integer, 0), v_quien, coalesce(v_n->>'estacion', ''),
            v_accion, v_ant, v_cont, v_det, v_previa, v_huella);
    INSERT INTO estabilidad.cambios (entrada, orden, lugar, anterior, nuevo)
    SELECT v_ultima, (c.x->>'orden')::integer, coalesce(c.x->>'lugar', ''), coalesce(c.x->>'anterior', ''),
           coalesce(c.x->>'nuevo', '')
      FROM pg_catalog.jsonb_array_elements(v_cambios) AS c(x);
    IF v_bytes IS NOT NULL THEN
      INSERT INTO estabilidad.contenidos (huella, entrada, bytes) VALUES (v_cont, v_ultima, v_bytes);
    END IF;
    v_previa := v_huella;
    v_resultado := v_resultado || pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_object(
        'indice', v_i, 'secuencia', v_ultima, 'instante', v_ahora, 'usuario', v_quien,
        'huella_anterior', v_anterior, 'huella', v_huella));
  END LOOP;
  RETURN v_resultado;
END $$)";

QString texto(const char *sql) { return QString::fromUtf8(sql).replace(QLatin1String("%FIJO%"), QLatin1String(Fijo)); }
} // namespace

// Builds text and runs nothing; the caller must execute the list in order, with the schema, its
// four tables and the members' role already there. The login that runs it becomes the owner of the
// functions, and anexa acts with its rights, so it needs to write the tables and to create roles.
// Outside one transaction, a failure after the drop would leave the schema without anexa.
// rolUsuarios is used both as a quoted value and as a bare name in GRANT, so it must be a plain
// lower-case identifier: unquoted, PostgreSQL would fold Lab to lab.
QStringList DefinicionesFunciones(qint64 cerrojo, const QString &rolUsuarios)
{
    namespace S = MensajesRegistro::Servidor;
    // The SQL compares the column accion with the same text ClaveAccion gives the C++ side, so
    // both read an entry alike. Those texts are also in the entries already recorded: if a key
    // changed, cuenta would no longer recognise the old ones when it replays an account, and an
    // account whose ALTA entry carried the former key would count as not existing. A new action
    // needs a line in the table below and a place in autoriza, which refuses an action it does not
    // name.
    const auto clave = [](Accion a) { return literal(ClaveAccion(a)); };
    // CERROJO is the one value left unquoted: it is the number anexa locks on until the
    // transaction ends. Without that lock two sessions could both read 41 as the last entry and
    // both write 42 on the same previous hash. PREFIJO_CUENTA must stay equal to the start of the
    // text clave_cuenta hashes. autoriza uses it to refuse such bytes under a study's action,
    // because ALTA rejects an ID whose content is already stored, and saving that text as a study
    // would use the ID up. The texts from S are patterns for rechaza.
    const QHash<QString, QString> v{
        {QStringLiteral("CERROJO"), QString::number(cerrojo)},
        {QStringLiteral("ALTA"), clave(Accion::AltaUsuario)},
        {QStringLiteral("RESTABLECIDA"), clave(Accion::ContrasenaRestablecida)},
        {QStringLiteral("CAMBIO"), clave(Accion::CambioContrasena)},
        {QStringLiteral("INCORRECTA"), clave(Accion::ContrasenaIncorrecta)},
        {QStringLiteral("CORRECTA"), clave(Accion::ContrasenaCorrecta)},
        {QStringLiteral("BLOQUEO"), clave(Accion::BloqueoUsuario)},
        {QStringLiteral("DESBLOQUEO"), clave(Accion::DesbloqueoUsuario)},
        {QStringLiteral("DESBLOQUEO_DUENO"), clave(Accion::DesbloqueoPorDueno)},
        {QStringLiteral("INTENTO_DESCONOCIDA"), clave(Accion::IntentoCuentaDesconocida)},
        {QStringLiteral("INTENTO_BLOQUEADA"), clave(Accion::IntentoCuentaBloqueada)},
        {QStringLiteral("BAJA"), clave(Accion::BajaUsuario)},
        {QStringLiteral("VIGENCIA"), clave(Accion::VigenciaContrasenas)},
        {QStringLiteral("FIRMA"), clave(Accion::Firma)},
        {QStringLiteral("INCORPORACION"), clave(Accion::Incorporacion)},
        {QStringLiteral("GUARDADO"), clave(Accion::Guardado)},
        {QStringLiteral("CAMBIO_EXTERNO"), clave(Accion::CambioExterno)},
        {QStringLiteral("NO_REEMPLAZADO"), clave(Accion::ArchivoNoReemplazado)},
        {QStringLiteral("IMPRESION"), clave(Accion::Impresion)},
        {QStringLiteral("VISTA_PREVIA"), clave(Accion::VistaPreviaPdf)},
        {QStringLiteral("VISTA_PANTALLA"), clave(Accion::VistaPrevia)},
        {QStringLiteral("IMPRESION_PDF"), clave(Accion::ImpresionPdf)},
        {QStringLiteral("REVISION"), clave(Accion::RevisionHistorial)},
        {QStringLiteral("EXPORTACION"), clave(Accion::Exportacion)},
        {QStringLiteral("VALIDACION"), clave(Accion::ValidacionInstalacion)},
        {QStringLiteral("CREACION"), clave(Accion::CreacionRegistro)},
        {QStringLiteral("ACTUALIZACION"), clave(Accion::ActualizacionRegistro)},
        {QStringLiteral("CRITERIO"), clave(Accion::CriterioAceptacion)},
        {QStringLiteral("CAMBIO_DIRECCION"), clave(Accion::CambioDireccion)},
        {QStringLiteral("PREFIJO_CRITERIO"), literal(QString::fromUtf8(PrefijoCriterio()))},
        {QStringLiteral("REGLA_SIMULTANEA"), literal(ClaveRegla(ReglaEquivalencia::Simultanea))},
        {QStringLiteral("REGLA_POR_CONDICION"), literal(ClaveRegla(ReglaEquivalencia::PorCondicion))},
        {QStringLiteral("LADOS_DOS"), literal(ClaveLados(LadosEquivalencia::Bilateral))},
        {QStringLiteral("LADOS_PERDIDA"), literal(ClaveLados(LadosEquivalencia::SoloPerdida))},
        {QStringLiteral("MODELO_BLOQUES"), literal(ClaveModelo(ModeloEquivalencia::MuestrasDependientes))},
        {QStringLiteral("MODELO_ORIGINAL"), literal(ClaveModelo(ModeloEquivalencia::MetodoOriginal))},
        {QStringLiteral("SOLO_CRITERIOS"), literal(S::SoloCriterios)},
        {QStringLiteral("VERSION_CRITERIO"), literal(S::VersionCriterio)},
        {QStringLiteral("CONTENIDO_DE_CRITERIO"), literal(S::ContenidoDeCriterio)},
        {QStringLiteral("VIGENCIA_CLAVE"), literal(VigenciaClave())},
        {QStringLiteral("VIGENCIA_INICIAL"), literal(ClaveVigenciaInicial)},
        {QStringLiteral("PREFIJO_CUENTA"), literal(QStringLiteral("estabilidad-cuenta 1\n"))},
        {QStringLiteral("PREFIJO_VIGENCIA"), literal(QStringLiteral("estabilidad-vigencia-contrasenas 1\n"))},
        {QStringLiteral("ROL_ANALISTA"), literal(ClaveRol(Rol::Analista))},
        {QStringLiteral("ROL_REVISOR"), literal(ClaveRol(Rol::Revisor))},
        {QStringLiteral("ROL_APROBADOR"), literal(ClaveRol(Rol::Aprobador))},
        {QStringLiteral("ROL_ADMINISTRADOR"), literal(ClaveRol(Rol::Administrador))},
        {QStringLiteral("SIG_REALIZADO"), literal(ClaveSignificado(Significado::Realizado))},
        {QStringLiteral("SIG_REVISADO"), literal(ClaveSignificado(Significado::Revisado))},
        {QStringLiteral("SIG_APROBADO"), literal(ClaveSignificado(Significado::Aprobado))},
        {QStringLiteral("ROL_USUARIOS"), literal(rolUsuarios)},
        {QStringLiteral("ROL_CUENTAS"), literal(RolCuentas)},
        {QStringLiteral("DESCONOCIDA"), literal(S::AccionDesconocida)},
        {QStringLiteral("SOLO_PROPIA"), literal(S::SoloPropia)},
        {QStringLiteral("SOLO_ADMINISTRADOR"), literal(S::SoloAdministrador)},
        {QStringLiteral("SOLO_DUENO"), literal(S::SoloDueno)},
        {QStringLiteral("CUENTA_NO_EXISTE"), literal(S::CuentaNoExiste)},
        {QStringLiteral("INACTIVA"), literal(S::CuentaInactiva)},
        {QStringLiteral("BLOQUEADA"), literal(S::CuentaBloqueada)},
        {QStringLiteral("POR_CAMBIAR"), literal(S::PorCambiar)},
        {QStringLiteral("SIN_ROL"), literal(S::SinRol)},
        {QStringLiteral("REPETIDA"), literal(S::FirmaRepetida)},
        {QStringLiteral("FUERA_DE_ORDEN"), literal(S::FirmaFueraDeOrden)},
        {QStringLiteral("MISMA_PERSONA"), literal(S::MismaPersona)},
        {QStringLiteral("NO_VIGENTE"), literal(S::NoVigente)},
        {QStringLiteral("NOMBRE_AJENO"), literal(S::NombreAjeno)},
        {QStringLiteral("RESTABLECIMIENTO_OMITIDO"), literal(S::RestablecimientoOmitido)},
        {QStringLiteral("DATOS_INVALIDOS"), literal(S::DatosInvalidos)},
        {QStringLiteral("ID_USADO"), literal(S::IdUsado)},
        {QStringLiteral("CONTENIDO_AJENO"), literal(S::ContenidoAjeno)},
        {QStringLiteral("CONTENIDO_FALTA"), literal(S::ContenidoFalta)},
        {QStringLiteral("CONTENIDO_DE_CUENTA"), literal(S::ContenidoDeCuenta)},
        {QStringLiteral("SIN_BLOQUEO"), literal(S::SinBloqueo)},
        {QStringLiteral("NO_BLOQUEADA"), literal(S::NoBloqueada)},
        {QStringLiteral("CUENTA_EXISTE"), literal(S::CuentaExiste)},
        {QStringLiteral("SIN_MOTIVO"), literal(S::SinMotivo)},
        {QStringLiteral("NO_ADOPTABLE"), literal(S::NoAdoptable)},
        {QStringLiteral("SIN_VERIFICADOR"), literal(S::SinVerificador)},
        {QStringLiteral("SIN_ROL_REVISION"), literal(S::SinRolRevision)},
        {QStringLiteral("AUTOR_HISTORIAL"), literal(S::AutorDelHistorial)},
        {QStringLiteral("SIN_REVISION"), literal(S::SinRevision)},
    };
    // Roles belong to the whole server and CREATE ROLE has no IF NOT EXISTS, so the first block
    // looks before it creates. The second must come before the definitions: they say CREATE
    // FUNCTION without OR REPLACE and would stop at a function already there. Dropping by name and
    // argument list also removes one whose parameters have since changed. The two names left out
    // are held by triggers, and DROP without CASCADE would fail on them. Function bodies are
    // stored as text, so the order of dropping does not matter; in a new schema the loop finds
    // nothing.
    QStringList d{
        QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = %1) THEN"
                       " CREATE ROLE %2 NOLOGIN; END IF; END $$")
            .arg(literal(RolCuentas), RolCuentas),
        // An upgrade replaces every function an earlier schema put there; the triggers' stay.
        QStringLiteral("DO $$ DECLARE f record; BEGIN FOR f IN SELECT p.proname AS nombre,"
                       " pg_catalog.pg_get_function_identity_arguments(p.oid) AS argumentos"
                       " FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
                       " WHERE n.nspname = 'estabilidad' AND p.proname NOT IN ('sin_cambios', 'comprueba_entrada') LOOP"
                       " EXECUTE pg_catalog.format('DROP FUNCTION estabilidad.%I(%s)', f.nombre, f.argumentos);"
                       " END LOOP; END $$"),
    };
    // The order counts for the functions in LANGUAGE sql, whose bodies are checked at creation:
    // forma_canonica must exist before huella, and del_estudio before ultimo_cambio. Bodies in
    // plpgsql look up what they call when they run. A template missing from this list is not
    // created, and its callers fail at that moment. At run time anexa authorises and inserts one
    // entry before it takes the next, so a later one sees those before it: a password change
    // followed by a signature can go in one call, while the reverse order is refused when the
    // password is provisional or expired.
    for (const char *f : {Campo, Forma, Huella, Rechaza, ClaveCuenta, ClaveCriterio, Cuenta, Vencida, DelEstudio, Dueno,
                          EsAdministrador, PuedeFijarCriterios, Adoptable, PreparaLogin, EstadoVigente, UltimoCambio,
                          ContenidosHistoria, CuentaPropia, AutorizaRevision, AutorizaFirma, AutorizaCriterio, Autoriza,
                          Anexa})
        d << llena(texto(f), v);
    // Members read; only the function writes.
    d << QStringLiteral("REVOKE ALL ON estabilidad.esquema, estabilidad.entradas, estabilidad.cambios,"
                        " estabilidad.contenidos FROM PUBLIC, %1")
             .arg(rolUsuarios)
      << QStringLiteral("GRANT SELECT ON estabilidad.esquema, estabilidad.entradas, estabilidad.cambios,"
                        " estabilidad.contenidos TO %1")
             .arg(rolUsuarios)
      << QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA estabilidad FROM PUBLIC")
      << QStringLiteral("GRANT EXECUTE ON FUNCTION estabilidad.anexa(jsonb) TO %1").arg(rolUsuarios);
    // The closing statements depend on their place. A new function can be executed by PUBLIC, so
    // that right is revoked after the definitions, and the drop took away earlier grants, so anexa
    // is granted again on each run. For the tables, REVOKE comes before GRANT SELECT, or it would
    // remove the reading just given. Members need no right on autoriza, huella or prepara_login:
    // anexa calls them as its owner. For the same reason it takes the author from session_user,
    // the login that connected, since current_user would name the owner inside it.
    return d;
}
