"""A print server of the test's own: cupsd with a private configuration in a folder the test
owns (its socket, spool, logs and printers all there; nothing of the system's configuration
read or changed), and queues whose device is a file in that folder."""

import os
import shutil
import signal
import subprocess
import time
from pathlib import Path

TOOLS = ("cupsd", "lpadmin", "lpstat", "lp", "cupsreject", "pdftotext", "pdftoppm", "pdfinfo")
# cupsd, lpadmin and cupsreject live in /usr/sbin, which a user's PATH may leave out.
SEARCH_PATH = os.pathsep.join([os.environ.get("PATH", os.defpath), "/usr/sbin", "/sbin"])
START_WAIT = 10
JOB_WAIT = 60

# A PDF printer: the queue's filters make PDF of what it is sent (plain text through the
# system's text filter), and the PDF is written to the device as it is.
_PDF_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "E2EPDF.PPD"
*Manufacturer: "ORBALIX tests"
*Product: "(PDF file)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
"""


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool, path=SEARCH_PATH) is None]


class PrivateCups:
    """cupsd listening only on a socket in folder; stop() ends it. The folder must be one the
    server's filters (run as its user lp when started as root) may pass through."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.socket = self.folder / "cups.sock"
        self.env = dict(os.environ, CUPS_SERVER=str(self.socket), PATH=SEARCH_PATH)
        self.process = None

    def start(self):
        root = self.folder / "etc"
        for sub in ("etc", "cache", "state", "spool", "spool/tmp", "log", "out"):
            (self.folder / sub).mkdir(parents=True, exist_ok=True)
        (root / "cups-files.conf").write_text("\n".join([
            f"ServerRoot {root}",
            f"CacheDir {self.folder / 'cache'}",
            f"StateDir {self.folder / 'state'}",
            f"RequestRoot {self.folder / 'spool'}",
            f"TempDir {self.folder / 'spool/tmp'}",
            f"AccessLog {self.folder / 'log/access_log'}",
            f"ErrorLog {self.folder / 'log/error_log'}",
            f"PageLog {self.folder / 'log/page_log'}",
            f"Printcap {self.folder / 'printcap'}",
            "FileDevice Yes", ""]))
        # No network, no browsing, and nothing asked of a client on this private socket.
        (root / "cupsd.conf").write_text("\n".join([
            f"Listen {self.socket}",
            "LogLevel info", "Browsing No", "WebInterface No", "DefaultAuthType None",
            "<Location />", "  Order allow,deny", "  Allow all", "</Location>",
            "<Policy default>", "  <Limit All>", "    Order deny,allow", "  </Limit>",
            "</Policy>", ""]))
        for path in [self.folder, *self.folder.rglob("*")]:
            if path.is_dir():
                path.chmod(0o755)
        self.process = subprocess.Popen(
            ["cupsd", "-f", "-c", str(root / "cupsd.conf"), "-s", str(root / "cups-files.conf")],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + START_WAIT
        while not self._answers():
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise AssertionError(f"cupsd did not start: {self.error_log()}")
            time.sleep(0.05)

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.process = None

    def _answers(self):
        return subprocess.run(["lpstat", "-r"], env=self.env, capture_output=True,
                              text=True).stdout.strip() == "scheduler is running"

    def admin(self, *command):
        subprocess.run(command, env=self.env, check=True, capture_output=True)

    def add_pdf_queue(self, name):
        """A queue that takes jobs and writes each one's PDF to out/NAME.pdf, which it returns."""
        ppd = self.folder / "pdf.ppd"
        ppd.write_text(_PDF_PPD)
        output = self.folder / "out" / f"{name}.pdf"
        self.admin("lpadmin", "-p", name, "-E", "-v", f"file://{output}", "-P", str(ppd))
        return output

    def completed_jobs(self):
        return self._jobs("completed")

    def pending_jobs(self):
        """The jobs still waiting in a queue or printing."""
        return self._jobs("not-completed")

    def _jobs(self, which):
        listed = subprocess.run(["lpstat", "-W", which, "-o"], env=self.env,
                                capture_output=True, text=True).stdout
        return [line.split()[0] for line in listed.splitlines() if line.strip()]

    def wait_for_jobs(self, count):
        """Waits until count jobs have been printed; their ids."""
        deadline = time.monotonic() + JOB_WAIT
        while len(jobs := self.completed_jobs()) < count:
            if time.monotonic() > deadline:
                raise AssertionError(f"{len(jobs)} of {count} jobs printed: {self.error_log()}")
            time.sleep(0.1)
        return jobs

    def error_log(self):
        log = self.folder / "log" / "error_log"
        return log.read_text(errors="replace")[-3000:] if log.exists() else "(no error log)"
