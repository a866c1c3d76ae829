// pellisand-batch: Pellisand on whole folders of photos, by the built-in
// engine or through GIMP.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_options.h"
#include "batch/batch_version.h"
#include "batch/builtin_engine.h"
#include "batch/file_plan.h"
#include "batch/gimp_route.h"
#include "batch/job_count.h"
#include "batch/run_report.h"
#include "batch/worker_processes.h"

namespace {

// Turns the command line into options, the options into a file plan, and the plan into work for
// one of two engines, both handed the same RunReport. Bad options and a refused plan return this
// code before a report exists, as help and version return 0.
constexpr int EXIT_NOTHING_RUN = 2;

int run_builtin(const BatchOptions &options, const FilePlan &plan, RunReport &report) {
  // An explicit positive job count wins; zero or less asks for a default based on the number of
  // planned files.
  const int jobs = options.jobs > 0 ? options.jobs : default_job_count(plan.files.size());
  BuiltinEngine engine(options, plan, core_threads_per_job(jobs));
  WorkerCallbacks callbacks;
  // The callbacks get an index into plan.files, so the plan must keep its order and outlive the
  // run.
  callbacks.started = [&](size_t i) { report.started(plan.files[i].input); };
  callbacks.finished = [&](size_t i, const FileOutcome &o) {
    report.finished(plan.files[i].input, plan.files[i].target, o);
  };
  callbacks.tick = [&] { report.tick(); };
  run_in_workers(plan.files.size(), jobs, [&](size_t i) { return engine.process(plan.files[i]); }, callbacks);
  return report.summary(options.output);
}

}  // namespace

int main(int argc, char **argv) {
  const ParsedOptions parsed = parse_batch_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::fprintf(stderr, "pellisand-batch: %s\n", parsed.error.c_str());
    return EXIT_NOTHING_RUN;
  }
  const BatchOptions &options = parsed.options;
  if (options.help) {
    std::fputs(batch_help_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("pellisand-batch %s\n", batch_version());
    return 0;
  }
  const FilePlan plan = make_file_plan(options);
  if (!plan.refusal.empty()) {
    std::fprintf(stderr, "pellisand-batch: %s; nothing was written\n", printable_name(plan.refusal).c_str());
    return EXIT_NOTHING_RUN;
  }
  // Unreadable inputs count towards the total because each is reported as finished below: 8
  // planned and 2 unreadable files make 10.
  RunReport report(plan.files.size() + plan.unreadable_inputs.size(), isatty(STDERR_FILENO) != 0, stderr);
  for (size_t i = 0; i < plan.unreadable_inputs.size(); ++i) {
    FileOutcome outcome;
    // Reasons are matched to inputs by index, so both lists must stay the same length and order.
    outcome.reason = plan.unreadable_reasons[i];
    report.finished(plan.unreadable_inputs[i], std::string(), outcome);
  }
  // With nothing left to process, the summary still supplies the exit code for the unreadable
  // inputs.
  if (plan.files.empty()) return report.summary(options.output);
  if (options.gimp) return run_gimp_route(options, plan, report);
  return run_builtin(options, plan, report);
}
