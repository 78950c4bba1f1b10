#include "tools/check/Target.h"

#include <algorithm>
#include <array>
#include <optional>

#include "tools/check/MenuTexts.h"
#include "tools/check/Run.h"

namespace authoring {
namespace {

// Extensions that every Windows has a program for. Others (".pdf", ".doc") open only where the
// user has installed one.
constexpr std::array<const char*, 31> kAlwaysRegistered = {
    ".txt",  ".htm", ".html", ".exe", ".com", ".bat", ".cmd", ".msi", ".bmp", ".gif", ".jpg",
    ".jpeg", ".png", ".ico",  ".rtf", ".wri", ".hlp", ".chm", ".ini", ".inf", ".reg", ".url",
    ".lnk",  ".wav", ".mid",  ".avi", ".mp3", ".wma", ".wmv", ".xml", ".zip"};

bool IsAbsoluteElsewhere(const std::string& path) {
  return (path.size() > 1 && path[1] == ':') || StartsWith(path, "\\\\") || StartsWith(path, "//");
}

// One verdict being reached: the facts every kind of target needs, worked out once.
class Judging {
 public:
  Judging(const TargetQuery& q, const CdView& cd)
      : q_(q),
        cd_(cd),
        file_(q.subMenu ? q.datei : launch::ExtractCommand(q.datei)),
        stripped_(launch::StripLeadingSeparators(q.pfad)),
        onCd_(TargetOnCd(q.plan)) {
    if (onCd_) found_ = cd(*onCd_);
    if (stripped_.size() > 1 && stripped_[1] == ':') {
      noDrive_ = "Pfad=" + Quoted(q.pfad) +
                 " names no drive: the menu takes it as a folder below "
                 "the CD's root";
    }
  }

  TargetVerdict Judge() && {
    const std::string extension = launch::TargetExtension(q_.plan.Target);
    if (launch::IsWebAddress(q_.plan.Target)) {
      WebAddress();
    } else if (extension == ".htm" || extension == ".html") {
      WebPage(extension);
    } else if (!onCd_) {
      Outside();
    } else if (found_.kind != DiscEntry::Kind::File) {
      NotOnCd();
    } else {
      OnCd(extension);
    }
    return std::move(v_);
  }

 private:
  bool IsFile() const { return found_.kind == DiscEntry::Kind::File; }
  void Add(Severity s, std::string message) { v_.remarks.push_back({s, std::move(message)}); }
  void Fails(std::string message) { v_.message = std::move(message); }

  // A target that is on the CD may still be named in a way that works by chance.
  void FoundOnCd() {
    std::string caseNote = CaseNote(found_, *onCd_);
    if (!caseNote.empty()) Add(Severity::Note, std::move(caseNote));
    const std::string& pfad = q_.pfad;
    if (!noDrive_.empty()) {
      Add(Severity::Warning, noDrive_);
    } else if (stripped_ != pfad && pfad.find("..") != std::string::npos &&
               pfad.find("..") < pfad.size() - stripped_.size()) {
      Add(Severity::Warning, "Pfad=" + Quoted(pfad) +
                                 " begins with parent steps, which the menu drops: it means " +
                                 Quoted(q_.plan.WorkingFolder) + ", below the CD's root");
    }
  }

  void WebAddress() {
    const bool folder = !q_.plan.WorkingFolder.empty();
    if (!folder && (StartsWith(file_, "http://") || StartsWith(file_, "https://"))) {
      v_.answer = "passes: a web address, handed to the browser without a file check";
    } else if (IsFile()) {
      FoundOnCd();
      v_.answer =
          "passes without a file check, as its name contains \"http\"; the file is on the CD";
    } else {
      v_.answer =
          "passes without a file check, as its name contains \"http\", but it is no web address "
          "and no file on the CD: the shell fails";
      Fails(ShellNotFoundText());
      Add(Severity::Error,
          Quoted(q_.plan.Target) +
              " contains \"http\", so the target check takes it for a web address and skips the "
              "file check, but it is neither a web address nor a file on the CD" +
              std::string(
                  StartsWith(file_, "http") && folder
                      ? " (a web address needs an empty Pfad: the folder stands in front of it)"
                      : "") +
              ": the shell fails and the user sees " + Quoted(v_.message));
    }
  }

  void WebPage(const std::string& extension) {
    if (IsFile()) {
      FoundOnCd();
      v_.answer = "passes: a web page (" + Quoted(extension) +
                  "), opened without a file check; the file is on the CD";
      return;
    }
    v_.answer =
        "passes as a web page without a file check, but the file is not on the CD: the shell fails";
    Fails(ShellNotFoundText());
    Add(Severity::Error,
        Quoted(q_.plan.Target) + " passes the target check as a web page (" + Quoted(extension) +
            ") without a file check, but there is no such file on the CD: the shell fails and "
            "the user sees " +
            Quoted(v_.message));
  }

  void Outside() {
    v_.answer = "not checked: an absolute path, outside the CD";
    Fails(NotFoundText(q_.plan.Target));
    Add(Severity::Warning,
        Quoted(q_.plan.Target) +
            " is an absolute path outside the CD: the check cannot see whether the user's PC "
            "has it; where it does not, the user sees " +
            Quoted(v_.message));
  }

  bool IsFileOnCd(const std::string& relative) const {
    return cd_(relative).kind == DiscEntry::Kind::File;
  }

  void NotOnCd() {
    const std::string& target = q_.plan.Target;
    const std::string& datei = q_.datei;
    // The target's folder below the CD's root, "" or ending with a backslash.
    const std::string folderOnCd =
        onCd_->substr(0, onCd_->size() - std::min(onCd_->size(), file_.size()));
    Fails(NotFoundText(target));
    // The main window's blank split: a name with a blank that exists whole on the CD.
    if (!q_.subMenu && datei.find(' ') != std::string::npos && IsFileOnCd(folderOnCd + datei)) {
      v_.answer = "refuses: the blank in Datei splits the file name";
      Add(Severity::Error, "Datei=" + Quoted(datei) + " is split at its first blank: the menu " +
                               "looks for " + Quoted(target) + " with the parameters " +
                               Quoted(q_.plan.Parameters) + ", and the user sees " +
                               Quoted(v_.message) + "; the file on the CD is " + Quoted(datei) +
                               ": rename it without blanks");
      return;
    }
    const bool folder = found_.kind == DiscEntry::Kind::Folder;
    std::string hints;
    const auto hint = [&hints](const std::string& h) { hints += "; " + h; };
    if (datei.empty()) hint("Datei is empty");
    if (!q_.subMenu && !datei.empty() && datei.front() == ' ')
      hint("Datei begins with a blank, so its command part is empty");
    if (!noDrive_.empty()) hint(noDrive_);
    if (Lower(target).find("http") != std::string::npos)
      hint("the check takes a target for a web address only where \"http\" is in lower case");
    if (StartsWith(Lower(file_), "www.")) hint("a web address needs \"http://\" in front");
    if (q_.subMenu && datei.find(' ') != std::string::npos &&
        IsFileOnCd(folderOnCd + launch::ExtractCommand(datei))) {
      hint("the sub-menu takes Datei whole, as one file name: it has no parameters");
    }
    if (q_.subMenu && q_.plan.WorkingFolder.empty() &&
        IsFileOnCd(q_.subMenuFolder + "\\" + datei)) {
      hint("with no Pfad the sub-menu looks in the current folder (the CD's root), not in " +
           q_.subMenuFolder + "\\");
    }
    v_.answer =
        std::string("refuses: ") + (folder ? "a folder, not a file" : "no such file on the CD");
    Add(Severity::Error,
        Quoted(target) + (folder ? " is a folder, not a file" : " is not on the CD") + hints +
            ": the target check refuses it and the user sees " + Quoted(v_.message));
  }

  void OnCd(const std::string& extension) {
    FoundOnCd();
    const std::string lowerExt = Lower(extension);
    if (extension == ".exe") {
      v_.answer = "passes: a program (\".exe\") on the CD";
    } else if (extension.empty()) {
      v_.answer = "passes: a file without extension on the CD";
    } else if (lowerExt == ".exe") {
      v_.answer = "passes: a program on the CD, by the registry key of " + Quoted(extension);
    } else if (std::any_of(kAlwaysRegistered.begin(), kAlwaysRegistered.end(),
                           [&](const char* e) { return lowerExt == e; })) {
      v_.answer = "passes: a file on the CD, opened with the program every Windows has for " +
                  Quoted(extension);
    } else {
      v_.answer =
          "passes only on a PC with a program for " + Quoted(extension) + "; the file is on the CD";
      Fails(NoProgramText(q_.plan.Target));
      Add(Severity::Note,
          Quoted(q_.plan.Target) + " opens only on a PC with a program registered for " +
              Quoted(extension) + "; on one without, the user sees " + Quoted(v_.message));
    }
  }

  const TargetQuery& q_;
  const CdView& cd_;
  std::string file_;                 // the file part of Datei, as the window's rule takes it
  std::string stripped_;             // Pfad from its first character that is no separator
  std::optional<std::string> onCd_;  // where on the CD the target lies, when it lies on it
  DiscEntry found_;
  std::string noDrive_;
  TargetVerdict v_;
};

}  // namespace

std::optional<std::string> TargetOnCd(const launch::LaunchPlan& plan) {
  if (!plan.WorkingFolder.empty()) return plan.Target.substr(std::string(kShownProgramFolder).size());
  if (!IsAbsoluteElsewhere(plan.Target)) return plan.Target;
  return std::nullopt;
}

TargetVerdict JudgeTarget(const TargetQuery& query, const CdView& cd) {
  return Judging(query, cd).Judge();
}

}  // namespace authoring
