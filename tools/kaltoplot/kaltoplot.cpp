// kaltoplot: reads HP-GL, HP-GL/2 and DXY plot files and draws them on any
// kalto device, or sends them to a plotter. A thin program: the reading,
// fitting, ordering and statistics are the library's plotfiles.
//
//   kaltoplot [-T DEVICE] [-o FILE] [--true-size] [--optimize] [--stats]
//             [--speed DOWN,UP] [--send PORT [--baud N]
//             [--handshake xonxoff|rtscts|query|none] [--timeout S]] [FILE ...]
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kalto.h"
#include "tools/kaltoplot/send.h"

namespace {

// Exit status for a bad command line, kept apart from 1, which main returns when the plot could
// not be read or sent.
constexpr int USAGESTATUS = 2;
constexpr char USAGE[] =
    "usage: kaltoplot [-T DEVICE] [-o FILE] [--true-size] [--optimize] [--stats] [--speed DOWN,UP]\n"
    "                 [--send PORT [--baud N] [--handshake xonxoff|rtscts|query|none] [--timeout S]]\n"
    "                 [FILE ...]\n";

// The parsed command line; flags gathers the PLOTTRUESIZE and PLOTOPTIMIZE bits that main hands to
// plotfiles, and line is used only when send is set.
struct Options {
  std::string device, output;
  int flags = 0;
  bool stats = false;
  double downspeed = 0, upspeed = 0;  // mm/s; 0: no time estimate
  bool send = false;
  kaltoplot::SendOptions line;
  std::vector<const char *> files;
};

// Because it never returns, every failed check in parse can call it without an else branch.
[[noreturn]] void usage(const char *problem) {
  if (problem != nullptr) std::fprintf(stderr, "kaltoplot: %s\n", problem);
  std::fputs(USAGE, stderr);
  std::exit(USAGESTATUS);
}

// rfind(prefix, 0) == 0 is a prefix test, so any device name starting with hpgl or dxy counts.
bool isplotter(const std::string &device) { return device.rfind("hpgl", 0) == 0 || device.rfind("dxy", 0) == 0; }

// The whole text must be a number: "5x" fails because end stops at 'x'. !(v > 0) also refuses NaN
// along with zero and negatives.
double positive(const char *text, const char *what) {
  char *end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(v > 0) || v > 1e9) usage((std::string(what) + " must be a positive number").c_str());
  return v;
}

Options parse(int argc, char **argv) {
  // The long-option codes start at 256, so they can never equal the short option characters 'T'
  // and 'o'.
  enum { TRUESIZE = 256, OPTIMIZE, STATS, SPEED, SEND, BAUD, HANDSHAKE, TIMEOUT, HELP };
  static const option longopts[] = {
      {"true-size", no_argument, nullptr, TRUESIZE}, {"optimize", no_argument, nullptr, OPTIMIZE},
      {"stats", no_argument, nullptr, STATS},        {"speed", required_argument, nullptr, SPEED},
      {"send", required_argument, nullptr, SEND},    {"baud", required_argument, nullptr, BAUD},
      {"handshake", required_argument, nullptr, HANDSHAKE}, {"timeout", required_argument, nullptr, TIMEOUT},
      {"help", no_argument, nullptr, HELP},          {nullptr, 0, nullptr, 0},
  };
  Options o;
  bool lineoptions = false;
  // getopt_long prints nothing itself; every bad option ends in the default case and goes through
  // usage.
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "T:o:", longopts, nullptr)) != -1;) {
    switch (c) {
      case 'T': o.device = optarg; break;
      case 'o': o.output = optarg; break;
      case TRUESIZE: o.flags |= PLOTTRUESIZE; break;
      case OPTIMIZE: o.flags |= PLOTOPTIMIZE; break;
      case STATS: o.stats = true; break;
      case SPEED: {
        const char *comma = std::strchr(optarg, ',');
        if (comma == nullptr) usage("--speed takes DOWN,UP in mm/s");
        // For "--speed 40,200" the text before the comma, "40", becomes the pen-down speed, and
        // "200" becomes the pen-up speed.
        o.downspeed = positive(std::string(optarg, static_cast<std::size_t>(comma - optarg)).c_str(), "the pen-down speed");
        o.upspeed = positive(comma + 1, "the pen-up speed");
        break;
      }
      case SEND: o.send = true, o.line.port = optarg; break;
      case BAUD: {
        char *end = nullptr;
        // Trailing text is refused, and so is any rate that knownbaud does not list.
        o.line.baud = std::strtol(optarg, &end, 10);
        if (*end != '\0' || !kaltoplot::knownbaud(o.line.baud)) usage("unsupported baud rate");
        lineoptions = true;
        break;
      }
      case HANDSHAKE: {
        const std::string h = optarg;
        if (h == "xonxoff") o.line.handshake = kaltoplot::Handshake::xonxoff;
        else if (h == "rtscts") o.line.handshake = kaltoplot::Handshake::rtscts;
        else if (h == "query") o.line.handshake = kaltoplot::Handshake::query;
        else if (h == "none") o.line.handshake = kaltoplot::Handshake::none;
        else usage("--handshake is xonxoff, rtscts, query or none");
        lineoptions = true;
        break;
      }
      case TIMEOUT: o.line.timeout = positive(optarg, "the timeout"); lineoptions = true; break;
      case HELP: std::fputs(USAGE, stdout); std::exit(0);
      // A non-zero optopt names the short option that was unknown or had no argument.
      default: usage(optopt != 0 ? (std::string("bad option -") + static_cast<char>(optopt)).c_str() : "bad option");
    }
  }
  // Checked only after every option is read, so --send may come after --baud.
  if (lineoptions && !o.send) usage("--baud, --handshake and --timeout go with --send");
  for (int i = optind; i < argc; i++) o.files.push_back(argv[i]);
  // With no file names, plotfiles gets the single name "-".
  if (o.files.empty()) o.files.push_back("-");
  // The device is chosen in this order: -T, then VDEVICE, then hpgl when sending and svg
  // otherwise. For example, VDEVICE=svg with --send gives hpgl.
  if (o.device.empty()) {
    const char *env = std::getenv("VDEVICE");
    const std::string v = env != nullptr ? env : "";
    // A send needs plotter commands: VDEVICE only counts when it names a plotter.
    o.device = !v.empty() && (!o.send || isplotter(v)) ? v : o.send ? "hpgl" : "svg";
  }
  // An explicit -T can still name a device that is not a plotter; that is refused here.
  if (o.send && !isplotter(o.device)) usage("--send needs an hpgl or dxy device");
  // Decides which commands sendplot appends to put the pen away after an interrupt: HP-GL for hpgl
  // devices, DXY otherwise.
  o.line.hpgl = o.device.rfind("hpgl", 0) == 0;
  return o;
}

void printstats(const char *which, const PlotStats &s, const Options &o) {
  std::fprintf(stderr, "%s: strokes=%ld pen-down-mm=%.1f pen-up-mm=%.1f lifts=%ld pen-changes=%ld", which,
               s.strokes, s.pendownmm, s.penupmm, s.lifts, s.penchanges);
  // --speed always sets both speeds together. With 800 mm down at 40 mm/s and 2000 mm up at 200
  // mm/s, the estimate is 20 + 10 = 30 s.
  if (o.downspeed > 0) std::fprintf(stderr, " time-s=%.1f", s.pendownmm / o.downspeed + s.penupmm / o.upspeed);
  std::fputc('\n', stderr);
}

// Where the stream goes before it is sent: the -o file, or a file of our own.
std::string spoolpath(const Options &o) {
  if (!o.output.empty()) return o.output;
  const char *tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kaltoplot-XXXXXX";
  // mkstemp creates the file and fills in the XXXXXX in place; only the path is kept, and main
  // removes the file after sending.
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    std::perror("kaltoplot: temporary file");
    std::exit(1);
  }
  close(fd);
  return path;
}

}  // namespace

int main(int argc, char **argv) {
  const Options o = parse(argc, argv);
  // Without --send, and with no -o given, spool is empty and voutput is never called.
  const std::string spool = o.send ? spoolpath(o) : o.output;
  if (!spool.empty()) voutput(spool.c_str());
  vstart(o.device.c_str());
  // The whole surface is the view, not just its largest square.
  float fx, fy;
  getsurfacefactors(&fx, &fy);
  // Each factor stretches its axis past 1. For fx = 1.5 and fy = 1, the view runs from -1 to 2 in
  // x and from -1 to 1 in y.
  viewport(-1, 2 * fx - 1, -1, 2 * fy - 1);

  // whole is zero when any file could not be read whole; ploterror then gives the reason.
  const int whole = plotfiles(static_cast<int>(o.files.size()), o.files.data(), o.flags);
  if (!whole) std::fprintf(stderr, "kaltoplot: %s\n", ploterror());
  PlotStats in, out;
  plotstats(&in, &out);
  if (in.skipped > 0) std::fprintf(stderr, "kaltoplot: %ld unknown commands or parameters skipped\n", in.skipped);
  if (in.pages > 1) std::fprintf(stderr, "kaltoplot: %ld pages; the first of each file is drawn\n", in.pages);

  char name[16];
  // On mswin, waits for a key before vexit ends the drawing.
  if (std::strcmp(getdevicename(name), "mswin") == 0) getkey();
  vexit();
  if (o.stats) {
    printstats("input", in, o);
    printstats("output", out, o);
  }
  // When a send happens, sendplot's status replaces 0: 1 on failure and 130 after an interrupt.
  int status = whole ? 0 : 1;
  if (o.send) {
    // A drawing that could not be read whole is not sent.
    if (whole) status = kaltoplot::sendplot(spool, o.line);
    // Only the temporary spool is removed, whether or not it was sent; an -o file is always kept.
    if (o.output.empty()) std::remove(spool.c_str());
  }
  return status;
}
