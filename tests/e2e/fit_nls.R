# The reference numbers of fit_nls.py, printed by R 4.2.2 (Debian r-base-core):
#   Rscript tests/e2e/fit_nls.R
# nls from the starting values the program uses (the straight line through
# the logarithms for exp:y and power:y), lm for cars; confint.default gives
# the Wald intervals of the nonlinear fits, confint the t intervals of lm.
# nls stops by default at a relative offset of 1e-5, some 1e-6 short of the
# least squares in the coefficients (within the four digits its summary
# prints); a tolerance of 1e-10 takes it to the minimum.
options(digits = 10)
ctl <- nls.control(tol = 1e-7)
show <- function(name, m) {
  cat("==", name, "\n")
  print(summary(m)$coefficients, digits = 10)
  cat("sigma", format(summary(m)$sigma, digits = 10), "df", summary(m)$df[2], "\n")
  print(confint.default(m), digits = 10)
}
l <- lm(log(pressure) ~ temperature, data = pressure)
show("pressure, exp:y", nls(pressure ~ b * exp(a * temperature), data = pressure,
                            start = list(a = unname(coef(l)[2]), b = exp(unname(coef(l)[1]))), control = ctl))
d <- subset(DNase, Run == 1)
l <- lm(log(density) ~ log(conc), data = d)
show("DNase run 1, power:y", nls(density ~ b * conc^a, data = d,
                                 start = list(a = unname(coef(l)[2]), b = exp(unname(coef(l)[1]))), control = ctl))
p <- subset(Puromycin, state == "treated")
show("Puromycin treated, a*x/(b+x)", nls(rate ~ a * conc / (b + conc), data = p, start = list(a = 200, b = 0.1), control = ctl))
cat("== cars, poly:1\n")
m <- lm(dist ~ speed, data = cars)
print(summary(m)$coefficients, digits = 10)
print(confint(m), digits = 12)
cat("sigma", format(summary(m)$sigma, digits = 10), "\n")
