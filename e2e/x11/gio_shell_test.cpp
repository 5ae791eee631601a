// The shell through GIO, pointed at a recording handler: addresses reach it
// unchanged and once, the HTML command line comes with its "%1", and programs
// start without a shell.
#include "runtime/x11/gio_shell.h"

#include "e2e/x11/backend_fixture.h"

namespace kz::e2e {
namespace {

// Codes such as %i, %c and %k vanish but the spaces around them stay, which is why "app %i %c %k
// --x %u" keeps four spaces before "--x". A doubled percent sign becomes a single one, and a lone
// one at the end is kept.
TEST(ExecLine, FieldCodesForFilesAndUrlsBecomeThePlaceholder) {
    struct Case {
        const char* exec;
        const char* expected;
    };
    for (Case c :
         {Case{"firefox %u", "firefox %1"}, Case{"browser %U --new", "browser %1 --new"},
          Case{"viewer %f", "viewer %1"}, Case{"viewer %F", "viewer %1"}, Case{"app %i %c %k --x %u", "app    --x %1"},
          Case{"echo 100%% %u", "echo 100% %1"}, Case{"plain", "plain"}, Case{"trailing %", "trailing %"}}) {
        EXPECT_EQ(x11::exec_line_with_placeholder(c.exec), c.expected) << c.exec;
    }
}

class ShellTest : public BackendTest {
protected:
    // The recorder is shared by the whole test program, so lines left by an earlier test are
    // cleared first.
    void SetUp() override {
        BackendTest::SetUp();
        recorder().clear();
    }
    const UrlRecorder& recorder() { return SharedDesktops::get().recorder; }
};

TEST_F(ShellTest, AddressesReachTheirSchemesHandlerUnchangedAndOnce) {
    for (std::string address :
         {"http://www.kestrow-zorvik.example/Index.html?a=1&b=%20", "tencent://Message/?Uin=800012345"}) {
        // Cleared for each address, so the comparison below sees this one alone and a second
        // delivery recorded by then would fail it.
        recorder().clear();
        EXPECT_TRUE(m_backend->shell_open(address, ShowState::ShowNormal, 0));
        EXPECT_EQ(recorder().wait_for_lines(1), (std::vector<std::string>{address}));
    }
}

TEST_F(ShellTest, AnAddressWithoutAHandlerFails) {
    EXPECT_FALSE(m_backend->shell_open("nohandler://x", ShowState::ShowNormal, 0));
}

TEST_F(ShellTest, HtmlCommandIsTheDefaultHandlersExecLine) {
    auto command = m_backend->html_open_command();
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, recorder().script() + " %1");
}

TEST_F(ShellTest, ProgramsStartWithoutAShell) {
    // A shell would split this argument at the spaces and the semicolon and run the echo. One
    // identical recorded line shows that it arrived whole.
    EXPECT_TRUE(m_backend->start_program({recorder().script(), "two words; $(echo not run)"}, ShowState::Show));
    EXPECT_EQ(recorder().wait_for_lines(1), (std::vector<std::string>{"two words; $(echo not run)"}));
    EXPECT_FALSE(m_backend->start_program({"/nonexistent/kz-program"}, ShowState::Show));
    EXPECT_FALSE(m_backend->start_program({}, ShowState::Show));
}

}  // namespace
}  // namespace kz::e2e
