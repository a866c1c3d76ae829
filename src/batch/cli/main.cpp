// SPDX-License-Identifier: GPL-3.0-or-later
// pellisand-batch: Pellisand on whole folders of photos, by the built-in
// engine or through GIMP.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/cli/batch_version.h"
#include "batch/cli/option_parsing.h"
#include "batch/engine/builtin_engine.h"
#include "batch/gimp_route/gimp_route.h"
#include "batch/plan/file_list.h"
#include "batch/plan/file_plan.h"
#include "batch/plan/safe_target.h"
#include "batch/plan/temporary_names.h"
#include "batch/report/json_report.h"
#include "batch/report/run_report.h"
#include "batch/schedule/job_count.h"
#include "batch/schedule/memory_schedule.h"
#include "batch/schedule/usable_cpus.h"
#include "batch/schedule/worker_processes.h"
#include "core/settings/settings_file_access.h"

namespace {

// Turns the command line into one FilePlan, runs it by one of two engines and ends with an exit
// status. Help, version, saved settings and the file list are settled first, because they can end
// the run or change what is planned. A RunReport then gathers unreadable inputs, skipped files and
// the outcomes of the built-in engine or the GIMP route. The JSON report, where one is asked for,
// comes last because it records the final status. Status 2, this constant, is kept for runs that
// end before any planned file is processed.
constexpr int EXIT_NOTHING_RUN = 2;

// A bare a.png gives ".", /a.png gives "/" and out/x/a.png gives out/x, so the result is never
// empty and can be used as a folder.
std::string folder_of(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Temporaries that an earlier run on this machine left when it was killed,
// in every output folder of this run: those of results that exist already
// (--skip-existing) too, which nothing else would ever clean.
void clear_stale_temporaries(const std::string &output, const FilePlan &plan) {
  // A set, so that a folder shared by many targets is cleaned and reported once.
  std::set<std::string> folders = {output};
  for (const PlannedFile &f : plan.files) folders.insert(folder_of(f.target));
  for (const PlannedFile &f : plan.skipped) folders.insert(folder_of(f.target));
  for (const std::string &folder : folders)
    if (const int removed = remove_stale_temporaries(folder))
      std::fprintf(stderr, "pellisand-batch: removed %d temporary file(s) that an ended run left in %s\n", removed,
                   printable_name(folder).c_str());
}

int nothing_to_process(const FilePlan &plan) {
  // Reasons are matched to inputs by index, so the two lists must stay equally long.
  for (size_t i = 0; i < plan.unreadable_inputs.size(); ++i)
    std::fprintf(stderr, "pellisand-batch: %s: %s\n", printable_name(plan.unreadable_inputs[i]).c_str(),
                 plan.unreadable_reasons[i].c_str());
  for (const std::string &why : plan.passed_over)
    std::fprintf(stderr, "pellisand-batch: %s\n", printable_name(why).c_str());
  std::fputs("pellisand-batch: no file to process; nothing was written\n", stderr);
  return EXIT_NOTHING_RUN;
}

int run_builtin(const BatchOptions &options, const FilePlan &plan, RunReport &report) {
  // Without a positive job count the default depends on the number of files. The threads per job
  // follow from the result, so this has to be settled first.
  const int jobs = options.jobs > 0 ? options.jobs : default_job_count(plan.files.size());
  const int threads = core_threads_per_job(jobs);
  // What a scheduler's log needs to tell whether the task used its share.
  std::fprintf(stderr, "pellisand-batch: %d job(s) at once, %d core thread(s) each, on %d usable CPU(s)\n", jobs,
               threads, usable_cpus());
  BuiltinEngine engine(options, plan, threads);
  // The callbacks and process take indices into plan.files and hold references to the locals here,
  // which must therefore live until run_in_workers returns.
  WorkerCallbacks callbacks;
  callbacks.started = [&](size_t i) { report.started(plan.files[i].input); };
  callbacks.finished = [&](size_t i, const FileOutcome &o) {
    report.finished(plan.files[i].input, plan.files[i].target, o);
  };
  callbacks.tick = [&] { report.tick(); };
  // Temporaries are found by the worker's process id in the folder of the target it was working
  // on.
  callbacks.abandoned = [&](size_t i, pid_t worker) { remove_temporaries_of(worker, folder_of(plan.files[i].target)); };
  const MemorySchedule memory(plan, options);
  callbacks.may_start = [&](size_t i, const std::vector<size_t> &in_work) { return memory.may_start(i, in_work); };
  const auto process = [&](size_t i) {
    FileOutcome outcome;
    // An empty refusal lets the engine process the file. Otherwise the outcome carries the reason
    // back and the engine is not called for that file.
    outcome.reason = memory.refusal(i);
    return outcome.reason.empty() ? engine.process(plan.files[i]) : outcome;
  };
  const int stop_signal = run_in_workers(plan.files.size(), jobs, process, callbacks);
  // Anything but 0 is the signal that stopped the run, and the status then comes from interrupted
  // instead of the summary.
  if (stop_signal) return report.interrupted(stop_signal, options.output);
  return report.summary(options.output);
}

int run_files(const BatchOptions &options, const FilePlan &plan, RunReport &report) {
  if (plan.files.empty()) return report.summary(options.output);  // the other tasks' share, or all there
  if (options.gimp) return run_gimp_route(options, plan, report);
  return run_builtin(options, plan, report);
}

// A report that cannot be written turns a successful run into a failed one:
// a scheduler that reads it must not take its absence for success.
int write_report(const BatchOptions &options, const FilePlan &plan, const RunReport &report, int status) {
  // Statuses above 128 are read as 128 plus a signal number, the shell's convention: 130 gives 2,
  // which is SIGINT. Any other status gives 0, no signal.
  const int stop_signal = status > 128 ? status - 128 : 0;
  std::vector<std::string> inputs;
  for (const PlannedFile &f : plan.files) inputs.push_back(f.input);
  std::string error;
  if (write_json_report(options.report_path, json_report(report, status, stop_signal), inputs, &error))
    return status;
  std::fprintf(stderr, "pellisand-batch: cannot write the report %s: %s\n",
               printable_name(options.report_path).c_str(), error.c_str());
  // Only 0 becomes 1. A failing status stays as it is, so 130 still tells of the signal.
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char **argv) {
  const ParsedOptions parsed = parse_batch_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::fprintf(stderr, "pellisand-batch: %s\n", parsed.error.c_str());
    return EXIT_NOTHING_RUN;
  }
  // A copy that can change, because the file list below is read into its inputs.
  BatchOptions options = parsed.options;
  if (options.help) {
    std::fputs(batch_help_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("pellisand-batch %s\n", batch_version());
    return 0;
  }
  if (!options.save_settings_path.empty()) {
    const std::string error = save_settings_file(options.save_settings_path, options.settings);
    if (!error.empty()) {
      std::fprintf(stderr, "pellisand-batch: %s; nothing was run\n", printable_name(error).c_str());
      return EXIT_NOTHING_RUN;
    }
    // Without inputs or a file list, saving the settings was the whole task, and it succeeded.
    if (options.inputs.empty() && options.files_from.empty()) return 0;
  }
  std::string list_error;
  // This has to come before make_file_plan, which gets its inputs from options.
  if (!options.files_from.empty() &&
      !read_file_list(options.files_from, options.nul_separated, &options.inputs, &list_error)) {
    std::fprintf(stderr, "pellisand-batch: %s; nothing was written\n", printable_name(list_error).c_str());
    return EXIT_NOTHING_RUN;
  }
  const FilePlan plan = make_file_plan(options);
  if (!plan.refusal.empty()) {
    std::fprintf(stderr, "pellisand-batch: %s; nothing was written\n", printable_name(plan.refusal).c_str());
    return EXIT_NOTHING_RUN;
  }
  // Skipped files, or files outside this shard, show that the input was not empty. Such a run goes
  // on and, with no file left, ends in run_files with a summary instead of status 2.
  if (plan.files.empty() && plan.skipped.empty() && plan.outside_shard == 0) return nothing_to_process(plan);
  const CoreStatus output = make_folders(options.output);
  if (!output.ok) {
    std::fprintf(stderr, "pellisand-batch: %s; no file was read\n", printable_name(output.message).c_str());
    return EXIT_NOTHING_RUN;
  }
  clear_stale_temporaries(options.output, plan);
  // The total covers what is passed to finished: 10 planned files and 2 unreadable inputs make 12.
  // Skipped files are reported separately and are not part of it.
  RunReport report(plan.files.size() + plan.unreadable_inputs.size(), isatty(STDERR_FILENO) != 0, stderr);
  // Unreadable inputs and skipped files are reported before run_files, since that call also
  // produces the summary. An unreadable input has no target, hence the empty string.
  for (size_t i = 0; i < plan.unreadable_inputs.size(); ++i) {
    FileOutcome outcome;
    outcome.reason = plan.unreadable_reasons[i];
    report.finished(plan.unreadable_inputs[i], std::string(), outcome);
  }
  for (const PlannedFile &f : plan.skipped) report.skipped(f.input, f.target);
  const int status = run_files(options, plan, report);
  return options.report_path.empty() ? status : write_report(options, plan, report, status);
}
