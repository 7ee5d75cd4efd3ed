// Every writer of the program (two-column file, result file, model file, plot
// file) pointed at places where writing fails: a full device, a file that
// cannot grow, a folder that cannot be written, a path that is a folder and a
// path below a file. Each reports the failure, leaves an existing file of
// that name as it was and leaves no temporary file behind. Readers given a
// file that vanished or cannot be read report it and change nothing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/errors.h"
#include "platform/textfile.h"
#include "shared/oscillator_model.h"
#include "shared/plot.h"
#include "shared/plot_file.h"
#include "test_app.h"
#include "toolkit/tools.h"
#include "widgets/services.h"

using namespace kelvara;
namespace fs = std::filesystem;

namespace {

// Element 1 holds the count n, elements 2 and 3 hold 0 and 0.5, and the n values 1/i follow from
// element 4; for n = 400 they fill elements 4 to 403, well inside the 0 to 5000 range.
SingleArray Curve(int n) {
    SingleArray s(0, 5000);
    s(1) = static_cast<float>(n);
    s(2) = 0;
    s(3) = 0.5f;
    for (int i = 1; i <= n; ++i) s(i + 3) = 1.0f / static_cast<float>(i);
    return s;
}

// Lets each test loop over every save routine in the same way, with `name` used only in trace
// output.
struct Writer {
    const char* name;
    // True when written; otherwise why not, in plain words, in `reason`.
    std::function<bool(const std::string& path, std::string& reason)> write;
};

// Built once and kept for the whole run. Each entry adapts a different save routine to the same
// bool-and-reason shape. The 400-value curve makes every file larger than 1000 bytes, so a
// 300-byte limit is reached partway through a write.
const std::vector<Writer>& Writers() {
    static const SingleArray curve = Curve(400);
    static const std::vector<Writer> writers = {
        {"two-column file",
         [](const std::string& path, std::string& reason) {
             Tools_cls::TextLines text(0, 20);
             text(1) = "header";
             return Tools().Save2col(path, curve, text, 1, &reason);
         }},
        {"result file",
         [](const std::string& path, std::string& reason) {
             Tools_cls::TextLines text(0, 20);
             // Five header lines, matching the 5 passed to Save2col_ELF; the same `osc` array is
             // passed for all four oscillator arrays.
             for (int i = 1; i <= 5; ++i) text(i) = "line " + std::to_string(i);
             SingleArray osc(0, 20);
             osc(1) = 15.0f;
             return Tools().Save2col_ELF(path, curve, text, 5, 1, osc, osc, osc, osc, 1.0f, 0.0f, 1.0f, 2.0f,
                                         "IMFP = 10.00", 0.0f, &reason);
         }},
        {"model file",
         [](const std::string& path, std::string& reason) {
             // Twenty oscillators whose four values all equal the row number; the reader test
             // relies on this when it expects 20 rows and W0(20) = 20.
             OscillatorModelValues m;
             m.NumOsc = 20;
             for (int i = 1; i <= 20; ++i) m.W0(i) = m.A0(i) = m.Gamma(i) = m.Alfa(i) = static_cast<float>(i);
             // This routine reports failure by throwing, so the throw is turned into false plus
             // the plain-words reason from PlainReason.
             try {
                 WriteELFDataFile(QString::fromStdString(path),
                                  ModelView{m.W0, m.A0, m.Gamma, m.Alfa, 0, 1, m.NumOsc, 1, 2});
                 return true;
             } catch (const RuntimeError& e) {
                 reason = PlainReason(e);
                 return false;
             }
         }},
        {"plot file",
         [](const std::string& path, std::string& reason) {
             Plot plot;
             QString failure;
             // This routine returns false and fills a QString, which is converted so the caller
             // sees the same std::string reason as the others.
             const bool written = SavePlotFile(QString::fromStdString(path), curve, plot, &failure);
             reason = failure.toStdString();
             return written;
         }},
    };
    return writers;
}

// Uses the error_code overload so a folder that cannot be listed yields an empty set instead of
// throwing. Names made only of digits are dropped so /proc compares equal before and after; the
// test folders never hold such names.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // The process folders of /proc come and go with other programs.
        if (name.find_first_not_of("0123456789") != std::string::npos) names.insert(name);
    }
    return names;
}

// Reads the whole file in binary so "\r\n" is compared byte for byte; a missing or unreadable file
// gives an empty string.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a fresh temporary folder holding keep.txt with known contents, which every
// failure must leave untouched.
class DiskFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        kelvara::testing::TestApp();
        ASSERT_TRUE(tmp_.isValid());
        dir_ = fs::path(tmp_.path().toStdString());
        keep_ = dir_ / "keep.txt";
        // Written in binary so the "\r\n" ending is stored exactly as Contents later compares it.
        std::ofstream(keep_, std::ios::binary) << "old contents\r\n";
    }
    // The writer fails on `target` and says why (in plain words that hold
    // `reason`, e.g. the system's own), the folder `folder` holds the same
    // names as before and the file `keep_` its old contents.
    void expectFailure(const Writer& w, const std::string& target, const fs::path& folder,
                       const std::string& reason = std::string()) {
        SCOPED_TRACE(std::string(w.name) + " to " + target);
        // Snapshot taken before the write so that a temporary file left behind, or a removed file,
        // shows up as a difference.
        const auto before = Listing(folder);
        std::string why;
        EXPECT_FALSE(w.write(target, why));
        // With the default empty `reason`, find returns 0 and any text passes; only the empty
        // check below then applies.
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        // The reason must not contain the generic default message of these codes, which shows the
        // writer put the failure into its own words.
        for (const ErrorCode code : {ErrorCode::PathFileAccess, ErrorCode::PathNotFound, ErrorCode::BadFileName})
            EXPECT_EQ(why.find(RuntimeError::defaultMessage(code)), std::string::npos) << why;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(Listing(folder), before) << "a file was left behind or removed";
        EXPECT_EQ(Contents(keep_), "old contents\r\n");
    }
    QTemporaryDir tmp_;
    fs::path dir_, keep_;
};

} // namespace

// The target is first made a one-byte file, so a size above 1000 proves it was replaced. A listing
// of exactly two names proves no temporary file remained.
TEST_F(DiskFaultTest, EveryWriterSucceedsOnAnOrdinaryFolderAndReplacesTheFile) {
    for (const auto& w : Writers()) {
        SCOPED_TRACE(w.name);
        const fs::path target = dir_ / "out.txt";
        std::ofstream(target) << "x";
        std::string why;
        EXPECT_TRUE(w.write(target.string(), why));
        EXPECT_GT(fs::file_size(target), 1000u);
        EXPECT_EQ(Listing(dir_), (std::set<std::string>{"keep.txt", "out.txt"}));
    }
}

// /dev/full opens for writing but every write fails with ENOSPC.
TEST_F(DiskFaultTest, FullDeviceIsReportedAndStaysADevice) {
    for (const auto& w : Writers()) {
        expectFailure(w, "/dev/full", "/dev", std::string("The system reports: ") + std::strerror(ENOSPC) + ".");
        // Checks the writer did not replace the device node with a regular file.
        EXPECT_TRUE(fs::is_character_file("/dev/full")) << w.name;
    }
}

// A file that cannot grow beyond 300 bytes: the device is full after a few
// lines of the new file.
TEST_F(DiskFaultTest, DiskFullHalfwayKeepsTheOldFileAndLeavesNoTemporary) {
    // Going past RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process; ignoring it makes
    // the write fail with EFBIG. The old handler is restored at the end.
    auto* const previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, so setting it back to the old value later is allowed.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The target is keep_ itself, so a failed replacement must keep its old contents.
    for (const auto& w : Writers())
        expectFailure(w, keep_.string(), dir_, std::string("The system reports: ") + std::strerror(EFBIG) + ".");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}

TEST_F(DiskFaultTest, FolderThatCannotBeWrittenKeepsItsFile) {
    // Tests may run as root, who writes into a folder without write
    // permission; /proc refuses new files to everyone.
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    std::ofstream(locked / "keep.txt") << "old contents\r\n";
    // Read and search only: no new file can be made in this folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // False when running as root, who can still write there; the locked-folder case is then
    // skipped.
    const bool lockedHolds = ::access(locked.c_str(), W_OK) != 0;
    const std::string version = Contents("/proc/version");
    for (const auto& w : Writers()) {
        if (lockedHolds) {
            // keep_ is pointed at the file inside the locked folder so expectFailure checks that
            // file. It is set back before the /proc cases.
            keep_ = locked / "keep.txt";
            expectFailure(w, keep_.string(), locked, "The system reports: ");
            keep_ = dir_ / "keep.txt";
        }
        // /proc/version exists but cannot be replaced; its contents are compared after the write
        // as well.
        expectFailure(w, "/proc/version", "/proc", "The system reports: ");
        EXPECT_EQ(Contents("/proc/version"), version);
        expectFailure(w, "/proc/kelvara_new.txt", "/proc",
                      "No new file can be made in this folder. The system reports: ");
    }
    // Write permission is given back so the temporary folder can be removed.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(DiskFaultTest, PathThatIsAFolderLiesBelowAFileOrHasTooLongANameIsRefused) {
    const fs::path sub = dir_ / "sub";
    fs::create_directory(sub);
    for (const auto& w : Writers()) {
        // 300 bytes is longer than a single name may be on common Linux file systems.
        expectFailure(w, (dir_ / std::string(300, 'n')).string(), dir_, "The file name is too long: it has 300 bytes");
        expectFailure(w, sub.string(), dir_, "The path names a folder, not a file.");
        EXPECT_TRUE(fs::is_directory(sub));
        EXPECT_TRUE(fs::is_empty(sub));
        // keep_ is a regular file, so a path below it has no folder to go into.
        expectFailure(w, (keep_ / "x.txt").string(), dir_, "The folder does not exist.");
        expectFailure(w, "", dir_, "The file name cannot be used.");
    }
}

// A pipe would keep the writer waiting for a reader: refused at once.
TEST_F(DiskFaultTest, PipeIsRefusedWithoutWaiting) {
    // Opening a FIFO for writing blocks until a reader opens it, so a writer that waited would
    // hang this test.
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& w : Writers()) {
        // No reason text is required here, only that one is given.
        expectFailure(w, pipe.string(), dir_);
        EXPECT_TRUE(fs::is_fifo(pipe));
    }
}

TEST_F(DiskFaultTest, PlotSavedThroughTheDialogReportsAFailure) {
    auto rec = std::make_unique<RecordingServices>();
    RecordingServices* const r = rec.get();
    // setServices returns the services it replaces; they are put back at the end.
    auto previous = setServices(std::move(rec));
    Plot plot;
    // The path, the reason (the system's own where it gave one) and what to do.
    const struct {
        QString target;
        QString reason;
    } failures[] = {
        {QStringLiteral("/dev/full"), QStringLiteral("The data could not be written. The system reports: ") +
                                          QString::fromLocal8Bit(std::strerror(ENOSPC))},
        {QString::fromStdString(dir_.string()), QStringLiteral("The path names a folder, not a file.")},
        {QStringLiteral("/proc/kelvara_new.txt"),
         QStringLiteral("No new file can be made in this folder. The system reports: ")},
    };
    for (const auto& f : failures) {
        r->messages.clear();
        // The recording services hand this name back as the dialog's choice; an empty name stands
        // for a cancelled dialog.
        r->nextFileName = f.target;
        // On failure the returned text is empty.
        EXPECT_TRUE(SavePlotThroughDialog(Curve(10), plot, QString(), QStringLiteral("cross section")).isEmpty());
        ASSERT_EQ(r->messages.size(), 1);
        const QString& text = r->messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The cross section could not be saved in\r\n") + f.target +
                                    QStringLiteral("\r\n\r\n") + f.reason))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(".\r\n\r\nSave again into another folder or under another name "
                                                 "(choose them in the save dialog).")))
            << text.toStdString();
    }
    r->messages.clear();
    r->nextFileName.clear();  // cancelled: nothing to tell
    EXPECT_TRUE(SavePlotThroughDialog(Curve(10), plot).isEmpty());
    EXPECT_TRUE(r->messages.isEmpty());
    setServices(std::move(previous));
}

// The writer is destroyed during unwinding without finishing, so its output must be discarded and
// no temporary file may remain.
TEST_F(DiskFaultTest, AbandonedWriteLeavesTheOldFile) {
    try {
        TextFileWriter out(keep_.string());
        out.printText("new");
        throw RuntimeError(ErrorCode::Overflow);
    } catch (const RuntimeError&) {
    }
    EXPECT_EQ(Contents(keep_), "old contents\r\n");
    EXPECT_EQ(Listing(dir_), std::set<std::string>{"keep.txt"});
}

TEST_F(DiskFaultTest, ReadersReportAVanishedOrUnreadableFileAndChangeNothing) {
    auto rec = std::make_unique<RecordingServices>();
    RecordingServices* const r = rec.get();
    auto previous = setServices(std::move(rec));
    const fs::path model = dir_ / "model.elf";
    std::string why;
    ASSERT_TRUE(Writers()[2].write(model.string(), why));
    const fs::path vanished = dir_ / "vanished.elf";
    // Copying and then removing gives a path that surely no longer exists.
    fs::copy_file(model, vanished);
    fs::remove(vanished);
    const fs::path denied = dir_ / "denied.elf";
    fs::copy_file(model, denied);
    // With no permissions set, only a user without root rights is refused, so this path is added
    // to the list only when access confirms it is unreadable.
    fs::permissions(denied, fs::perms::none);
    const fs::path pipe = dir_ / "pipe.elf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Gone, unreadable although it opens, a folder, a pipe without writer, a
    // device without end.
    std::vector<std::string> bad = {vanished.string(), "/proc/self/mem", dir_.string(), pipe.string(), "/dev/zero"};
    if (::access(denied.c_str(), R_OK) != 0) bad.push_back(denied.string());

    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        SingleArray w0(0, 20), a0(0, 20), g(0, 20), al(0, 20);
        // These starting values must survive a failed read, which shows the reader changes no
        // output until it succeeds.
        w0(1) = 7;
        float egap = 1, index = 2, ac = 3, bc = 4;
        int16_t num = 1;
        r->messages.clear();
        EXPECT_FALSE(ReadELFData(QString::fromStdString(path), w0, a0, g, al, egap, index, num, ac, bc));
        ASSERT_EQ(r->messages.size(), 1);
        EXPECT_TRUE(r->messages[0].text.contains(QString::fromStdString(path)));
        for (const ErrorCode code : {ErrorCode::FileNotFound, ErrorCode::PathFileAccess, ErrorCode::InputPastEnd})
            EXPECT_FALSE(r->messages[0].text.contains(QString::fromStdString(RuntimeError::defaultMessage(code))))
                << r->messages[0].text.toStdString();
        EXPECT_EQ(num, 1);
        EXPECT_EQ(w0(1), 7.0f);
        EXPECT_EQ(egap, 1.0f);
        EXPECT_EQ(bc, 4.0f);
        // The reader's constructor must throw for each of these paths as well.
        EXPECT_THROW(TextFileReader{path}, RuntimeError);
    }
    // The good file reads.
    SingleArray w0(0, 20), a0(0, 20), g(0, 20), al(0, 20);
    float egap = 1, index = 2, ac = 3, bc = 4;
    int16_t num = 1;
    EXPECT_TRUE(ReadELFData(QString::fromStdString(model.string()), w0, a0, g, al, egap, index, num, ac, bc));
    EXPECT_EQ(num, 20);
    EXPECT_EQ(w0(20), 20.0f);
    // Permissions are given back so the temporary folder can be cleaned up.
    fs::permissions(denied, fs::perms::owner_all);
    setServices(std::move(previous));
}

TEST_F(DiskFaultTest, ReplacedFileKeepsItsPermissionsAndAFullLengthNameWorks) {
    // 255 bytes is the longest single name common Linux file systems allow.
    const fs::path target = dir_ / std::string(255, 'n');
    for (const auto& w : Writers()) {
        SCOPED_TRACE(w.name);
        std::ofstream(target) << "x";
        // Mode 0640 is set before the write and must still hold after the file is replaced.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        std::string why;
        EXPECT_TRUE(w.write(target.string(), why));
        EXPECT_EQ(fs::status(target).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // keep.txt and the target only: no temporary file remains.
        EXPECT_EQ(Listing(dir_).size(), 2u);
    }
    // A file the user may not write is not replaced (root may write any).
    fs::permissions(keep_, fs::perms::owner_read);
    // Root may write any file, so this check runs only when access really refuses writing.
    if (::access(keep_.c_str(), W_OK) != 0) {
        for (const auto& w : Writers()) expectFailure(w, keep_.string(), dir_);
    }
    fs::permissions(keep_, fs::perms::owner_all);
}
