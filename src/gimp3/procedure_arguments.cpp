#include "gimp3/procedure_arguments.h"

#include <limits>

#include "planes/blur_kernel.h"

void add_pellisand_arguments(GimpProcedure *p) {
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE);
  // The sigmas the blur takes once cast to float: the smallest positive
  // float up to the largest sigma whose radius fits the kernel.
  const double least_sigma = std::numeric_limits<float>::denorm_min();
  const double most_sigma = max_blur_sigma();
  // The 2.10 host takes any int32 for the degrees, but every degree from 4
  // up (and every negative one, read as unsigned) enables all terms, so 0..4
  // declares every distinct behaviour.
  constexpr int most_degree = 4;
  // The fit has 15 unknowns and fails with fewer samples.
  constexpr int least_samples = 15;

  gimp_procedure_add_int_argument(p, "method", "Method",
                                  "0 colour adjustment, 1 Gauss high-pass, 2 Polynome high-pass", 0, 2, 2, flags);
  gimp_procedure_add_drawable_argument(p, "template", "Template", "Template layer of the colour adjustment",
                                       TRUE, flags);
  gimp_procedure_add_boolean_argument(p, "color-blur", "Color blur",
                                      "Blur layer and template before the colour adjustment", FALSE, flags);
  gimp_procedure_add_double_argument(p, "xsigma", "X sigma", "X sigma of the blur kernel exp(-(d/sigma)^2)",
                                     least_sigma, most_sigma, 64.0, flags);
  gimp_procedure_add_double_argument(p, "ysigma", "Y sigma", "Y sigma of the blur kernel exp(-(d/sigma)^2)",
                                     least_sigma, most_sigma, 64.0, flags);
  gimp_procedure_add_int_argument(p, "degree-x", "Degree X", "Polynome degree in X", 0, most_degree, 3, flags);
  gimp_procedure_add_int_argument(p, "degree-y", "Degree Y", "Polynome degree in Y", 0, most_degree, 3, flags);
  gimp_procedure_add_int_argument(p, "nsamples", "Samples", "Number of random samples for the polynome fit",
                                  least_samples, G_MAXINT32, 10000, flags);
  // Kept with the last values for compatibility; not used.
  gimp_procedure_add_double_aux_argument(p, "kpower", "K power", "Stored, not used", -G_MAXDOUBLE, G_MAXDOUBLE,
                                         2.0, flags);
  gimp_procedure_add_int_aux_argument(p, "copylf", "Copy LF", "Stored, not used", G_MININT32, G_MAXINT32, 0,
                                      flags);
}
