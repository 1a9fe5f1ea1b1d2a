# Compares tests/fixtures/equivalencia-referencia.csv (written by
# tools/equivalencia_referencia.py) with R's own fits: lm on the logarithms with replicate
# blocks and multcomp's glht Dunnett contrasts, qt and pt for the per-condition tests, the
# line on time with anova() for its lack of fit, and mvtnorm's pmvt at the fixture's
# quantiles (TVPACK, exact to about 1e-12, for one-sided sets of up to 3 comparisons;
# Genz-Bretz, to its stated error, otherwise). qmvt's own root is not used: its search
# stops near 1e-5 of the quantile.
#
# Not part of the build or the tests. Needs r-base-core, r-cran-multcomp and
# r-cran-mvtnorm. From the repository's root:
#
#     Rscript tools/equivalencia_contraste.R
#
# prints, per figure, the largest difference |R - fixture| / max(1, |fixture|) over the
# cases (p-values and probabilities absolute), and for each quantile how far pmvt's
# probability there lies from the confidence.
suppressPackageStartupMessages({
  library(multcomp)
  library(mvtnorm)
})

filas <- read.csv("tests/fixtures/equivalencia-referencia.csv", comment.char = "#",
                  colClasses = "character", encoding = "UTF-8", na.strings = character(0))
peor <- list()
anota <- function(que, r, fijo) {
  if (is.na(fijo) || is.na(r)) return(invisible())
  d <- abs(r - fijo) / max(1, abs(fijo))
  peor[[que]] <<- max(peor[[que]], d, 0)
}
correlacion <- function(k) { m <- matrix(0.5, k, k); diag(m) <- 1; m }
exacto <- function(k, bilateral) !bilateral && k <= 3
metodo <- function(k, bilateral) if (exacto(k, bilateral)) " (TVPACK)" else " (Genz-Bretz)"
probabilidad <- function(k, gl, q, bilateral) {
  lower <- if (bilateral) rep(-q, k) else rep(-Inf, k)
  algoritmo <- if (exacto(k, bilateral)) TVPACK(abseps = 1e-14) else GenzBretz(maxpts = 2e6, abseps = 1e-10, releps = 0)
  as.numeric(pmvt(lower = lower, upper = rep(q, k), corr = correlacion(k), df = gl, algorithm = algoritmo))
}

for (caso in unique(filas$caso)) {
  f <- filas[filas$caso == caso, ]
  valor <- function(clave, i = "", j = "") f$valor[f$clave == clave & f$i == i & f$j == j]
  num <- function(clave, i = "") { v <- valor(clave, i); if (length(v) == 0 || v == "NA") NA else as.numeric(v) }
  N <- as.integer(valor("N")); R <- as.integer(valor("R"))
  margen <- as.numeric(valor("margen")); conf <- as.numeric(valor("confianza"))
  bilateral <- valor("lados") == "bilateral"; simultanea <- valor("regla") == "simultanea"
  dependiente <- valor("modelo") == "dependiente"
  datos <- do.call(rbind, lapply(0:N, function(c) data.frame(
    cond = c, rep = 1:R, v = sapply(1:R, function(j) as.numeric(valor("valor", as.character(c), as.character(j)))))))
  datos$cond <- factor(datos$cond); datos$rep <- factor(datos$rep)
  datos$y <- log(datos$v)

  bloques <- lm(y ~ cond + rep, data = datos)
  gl <- bloques$df.residual
  contrastes <- glht(bloques, linfct = mcp(cond = "Dunnett"))
  d <- coef(contrastes); se <- sqrt(diag(vcov(contrastes)))
  mse <- sum(residuals(bloques)^2) / gl
  anota("bloques_varianza", mse, num("bloques_varianza"))
  anota("bloques_error_estandar", se[1], num("bloques_error_estandar"))
  q2 <- num("bloques_cuantil")
  anota(paste0("P(bloques_cuantil) - confianza", metodo(N, TRUE)), probabilidad(N, gl, q2, TRUE), conf)
  if (mse > 1e-20) {
    p <- summary(contrastes, test = adjusted("single-step"))$test$pvalues
    for (i in 1:N) anota("bloques_p (glht, Genz-Bretz)", p[i], num("bloques_p", as.character(i)))
  }
  for (i in 1:N) {
    n <- as.character(i)
    anota("bloques_diferencia", 100 * expm1(d[i]), num("bloques_diferencia", n))
    anota("bloques_lic", 100 * expm1(d[i] - q2 * se[i]), num("bloques_lic", n))
    anota("bloques_lsc", 100 * expm1(d[i] + q2 * se[i]), num("bloques_lsc", n))
  }

  # The model of the criterion.
  if (dependiente) {
    dif <- d; err <- se[1]; L <- log1p(-margen / 100); U <- log1p(margen / 100); varianza <- mse
    escala <- function(x) 100 * expm1(x)
  } else {
    porcentajes <- sapply(1:N, function(i) datos$v[datos$cond == i] / datos$v[datos$cond == 0] * 100)
    s2 <- sum(apply(porcentajes, 2, function(p) sum((p - mean(p))^2))) / gl
    dif <- colMeans(porcentajes) - 100; err <- sqrt(2 * s2 / R); L <- -margen; U <- margen; varianza <- s2
    escala <- identity
  }
  anota("error_estandar", err, num("error_estandar"))
  q <- num("cuantil")
  if (simultanea) {
    anota(paste0("P(cuantil) - confianza", metodo(N, bilateral)), probabilidad(N, gl, q, bilateral), conf)
  } else {
    anota("cuantil (qt)", qt(conf, gl), q)
  }
  for (i in 1:N) {
    n <- as.character(i)
    anota("diferencia", escala(dif[i]), num("diferencia", n))
    anota("lic", escala(dif[i] - q * err), num("lic", n))
    if (bilateral) anota("lsc", escala(dif[i] + q * err), num("lsc", n))
    if (err > 0) {
      hastaL <- (dif[i] - L) / err; hastaU <- (U - dif[i]) / err
      if (simultanea) {
        t <- if (bilateral) min(hastaL, hastaU) else hastaL
        p <- if (bilateral && t <= 0) 1 else 1 - probabilidad(N, gl, t, bilateral)
        anota(paste0("p simultaneo", metodo(N, bilateral)), p, num("p", n))
      } else {
        p <- pt(hastaL, gl, lower.tail = FALSE)
        if (bilateral) p <- max(p, pt(hastaU, gl, lower.tail = FALSE))
        anota("p TOST (pt)", p, num("p", n))
      }
    }
  }

  if (!identical(valor("hasta"), "NA")) {
    nombres <- sapply(1:N, function(i) valor("nombre", as.character(i)))
    tiempos <- c(0, as.numeric(sub("^([0-9.]+).*", "\\1", nombres)))
    if (caso == "dias-mezclados") tiempos <- c(0, 0.5, 1, 3, 7)
    datos$t <- tiempos[as.integer(as.character(datos$cond)) + 1]
    linea <- lm(y ~ rep + t, data = datos)
    b <- coef(linea)[["t"]]; eb <- sqrt(vcov(linea)["t", "t"])
    anota("hasta_pendiente", b, num("hasta_pendiente"))
    anota("hasta_error_pendiente", eb, num("hasta_error_pendiente"))
    qh <- qt(conf, linea$df.residual)
    anota("hasta_cuantil", qh, num("hasta_cuantil"))
    cruce <- Inf
    if (b - qh * eb < 0) cruce <- log1p(-margen / 100) / (b - qh * eb)
    if (bilateral && b + qh * eb > 0) cruce <- min(cruce, log1p(margen / 100) / (b + qh * eb))
    anota("hasta_tiempo", min(cruce, max(tiempos)), num("hasta_tiempo"))
    if (mse > 1e-20) {
      a <- anova(linea, bloques)
      anota("falta_ajuste_f", a$F[2], num("falta_ajuste_f"))
      anota("falta_ajuste_p", a$`Pr(>F)`[2], num("falta_ajuste_p"))
    }
  }

  potencia <- function(r) {
    nu <- N * (r - 1); qq <- qt(conf, nu); e <- sqrt(2 * varianza / r)
    if (e == 0) return(1)
    falla <- pt(L / e + qq, nu)
    if (!bilateral) return(1 - falla)
    max(0, pt(U / e - qq, nu) - falla)
  }
  anota("plan_potencia", potencia(R), num("plan_potencia"))
  r <- 2
  while (potencia(r) < 0.8) r <- r + 1
  anota("plan_replicaciones", r, num("plan_replicaciones"))
}

for (que in names(peor)) cat(sprintf("%-40s %.3g\n", que, peor[[que]]))
