/*
 * Runs a Python FTP server as a child process and gives tests its address and a folder to fill.
 * The constructor passes the faults on as command-line arguments and blocks until the script has
 * printed the address it listens on. Put writes straight into the served folder, so files can
 * appear while the server runs. The child lives until its standard input closes, which the
 * destructor brings about.
 */
#include "support/ftp_server.h"

#include <QDir>

#include <stdexcept>

#include "platform/safe_file.h"

namespace nexo {
namespace {

// It ends when its standard input does, so not even a crashed test leaves it behind.
constexpr auto kScript = R"(
import io, logging, os, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

root, cut_file, listed_name, trickle_rate, denied_names, look_up_delay = sys.argv[1:]
trickle_rate = int(trickle_rate)
denied_names = ['denied%03d.sat' % i for i in range(int(denied_names))]
look_up_delay = int(look_up_delay) / 1000

class Files(AbstractedFS):
    def open(self, path, mode):
        if os.path.basename(path) != cut_file:
            return super().open(path, mode)
        with open(path, 'rb') as whole:
            half = io.BytesIO(whole.read(os.path.getsize(path) // 2))
        half.name = path
        return half

    def listdir(self, path):
        return super().listdir(path) + ([listed_name] if listed_name else []) + denied_names

# Sends evenly, in ten pieces a second.
class Trickle(ThrottledDTPHandler):
    write_limit = trickle_rate

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        self.ac_out_buffer_size = max(1, trickle_rate // 10)

    def _throttle_bandwidth(self, sent, rate):
        def wake():
            self.add_channel(events=self.ioloop.WRITE)
        self.del_channel()
        self._cancel_throttler()
        self._throttler = self.ioloop.call_later(sent / rate, wake, _errback=self.handle_error)

class Handler(FTPHandler):
    authorizer = DummyAuthorizer()
    abstracted_fs = Files
    use_sendfile = False
    auth_failed_timeout = 0
    if trickle_rate:
        dtp_handler = Trickle

    # Names that are not there are refused, as pyftpdlib does it, only later.
    def answer_later(self, answer, path):
        if look_up_delay:
            self.ioloop.call_later(look_up_delay, answer, path, _errback=self.handle_error)
        else:
            answer(path)

    def ftp_MDTM(self, path):
        self.answer_later(super().ftp_MDTM, path)

    def ftp_SIZE(self, path):
        self.answer_later(super().ftp_SIZE, path)

logging.basicConfig(level=logging.ERROR)
Handler.authorizer.add_anonymous(root)
server = FTPServer(('127.0.0.1', 0), Handler)
print('%s:%d' % server.address, flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
os._exit(0)
)";

}  // namespace

// The arguments go out as text in the order in which the script unpacks sys.argv[1:], so a new
// fault has to take the same place on both sides.
FtpServer::FtpServer(const Faults& faults) {
    // Clients that honour no_proxy then reach the loopback address directly, whatever proxy the
    // environment names. It stays set for the rest of the test process.
    qputenv("no_proxy", "127.0.0.1");
    process_.start(
        "/usr/bin/python3",
        {"-c", kScript, root_.path(), faults.cutFile, faults.listedName, QString::number(faults.trickleRate),
         QString::number(faults.deniedNames), QString::number(faults.lookUpDelayMs)});
    // The script binds port 0, so the system picks a free port and this line of output tells
    // which. The wait fails when Python can't start, ends early or stays silent until the timeout.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead())
            throw std::runtime_error("No FTP server: " + process_.readAllStandardError().toStdString());
    }
    address_ = process_.readLine().trimmed();
}

FtpServer::~FtpServer() {
    // Ends the script's sys.stdin.read(), after which it exits without waiting for the server
    // thread.
    process_.closeWriteChannel();
    // Lets the child finish before the members go: process_ would kill it, and root_ deletes the
    // folder it serves.
    process_.waitForFinished();
}

QString FtpServer::Put(const QString& relative, std::string_view contents, const QDateTime& lastWrite) const {
    const QString path = root_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    // The time is set after the contents, as writing them would change it again. An invalid
    // lastWrite leaves the time of writing.
    if (!WriteWholeFile(path, AsBytes(contents)) || (lastWrite.isValid() && !SetLastWrite(path, lastWrite)))
        throw std::runtime_error("Can't write " + path.toStdString());
    return path;
}

}  // namespace nexo
