/*
 * Checks shared ownership and the life cycle of bundles by recording deletions and stops in a list
 * of events. Service and Activator append to a list owned by the test, so that list must be
 * declared before whatever holds them. The framework tests start an activator, which registers a
 * service, and then compare the order of events once the framework or the failed start is over.
 */
#include "platform/corvane/framework.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/corvane/workbench.h"
#include "platform/lattice/files.h"

namespace ledgerbridge {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Events = std::vector<std::string>;

class Service : public IService {
public:
    Service(Events& events, std::string name) : events_(events), name_(std::move(name)) {}
    ~Service() override { events_.push_back(name_ + " deleted"); }

private:
    Events& events_;
    std::string name_;
};

class Activator : public IBundleActivator {
public:
    explicit Activator(Events& events, bool fails = false) : events_(events), fails_(fails) {}
    ~Activator() override { events_.push_back("activator deleted"); }

    void start(IBundleContext* context) override {
        // Registered before the possible throw, so that a failed start has something to undo.
        context->registerService(L"bundle", make_share<Service>(events_, "bundle service"), {});
        if (fails_) throw std::runtime_error("no room");
    }
    void stop(IBundleContext*) override { events_.push_back("stopped"); }

private:
    Events& events_;
    bool fails_;
};

TEST(SharePtr, TheLastOwnerDeletesHoweverTheOwnersWereMade) {
    Events events;
    auto first = make_share<Service>(events, "service");
    share_ptr<IObject> upCast = first;
    // A second owner made from the raw pointer must join the existing count. With a count of its
    // own, the object would be deleted twice.
    share_ptr<IService> fromRaw(first.get());
    EXPECT_EQ(upCast, fromRaw);
    EXPECT_EQ(upCast.cast<Service>().get(), first.get());
    EXPECT_FALSE(upCast.cast<IBundleActivator>());

    first.reset();
    upCast = nullptr;
    // By now this is the sole owner. Resetting it to its own pointer must not drop the count to
    // zero on the way, or the object would be gone before the check below.
    fromRaw.reset(fromRaw.get());
    EXPECT_TRUE(events.empty());
    fromRaw.reset();
    EXPECT_THAT(events, ElementsAre("service deleted"));
}

TEST(Framework, SharesServicesWithBundlesAndOutlivesThem) {
    Events events;
    {
        corvane::Framework framework;
        IBundleContext& context = framework.context();
        EXPECT_EQ(WorkbenchPlugin::getDefault().getBundleContext(), &context);
        // A second framework is refused while the first one lives.
        EXPECT_THROW(corvane::Framework(), FrameworkException);

        context.registerService(L"host", make_share<Service>(events, "host service"), {});
        framework.startBundle(make_share<Activator>(events));
        const auto manager = context.getService(L"SystemServiceManager").cast<ISystemServiceManager>();
        ASSERT_TRUE(context.getService(L"bundle"));
        EXPECT_EQ(manager->GetService(L"bundle"), context.getService(L"bundle").get());
        EXPECT_EQ(manager->GetService(L"Bundle"), nullptr);
    }
    // The bundle is stopped first, then loses its service, and its activator goes after that. The
    // host's service outlasts them all.
    EXPECT_THAT(events, ElementsAre("stopped", "bundle service deleted", "activator deleted",
                                    "host service deleted"));
    EXPECT_EQ(WorkbenchPlugin::getDefault().getBundleContext(), nullptr);
}

TEST(Framework, ABundleThatFailsToStartLeavesNothingBehind) {
    Events events;
    corvane::Framework framework;
    EXPECT_THAT([&] { framework.startBundle(make_share<Activator>(events, true)); },
                ThrowsMessage<FrameworkException>(HasSubstr("no room")));
    EXPECT_FALSE(framework.context().getService(L"bundle"));
    // There is no "stopped" here: a bundle whose start threw is not asked to stop, but its service
    // and activator are still released.
    EXPECT_THAT(events, ElementsAre("bundle service deleted", "activator deleted"));
}

TEST(Framework, RefusesFilesThatAreNoBundles) {
    const WorkingFolder folder;
    // On Linux this is the running test program itself: a readable binary that carries no
    // manifest. Its first 4096 bytes serve as the truncated library.
    const CString program = L"/proc/self/exe";
    ASSERT_TRUE(WriteFileBytes(folder.Path() + L"text.so", std::string(200, 'x')));
    ASSERT_TRUE(WriteFileBytes(folder.Path() + L"cut.so", ReadFileBytes(program).value().substr(0, 4096)));

    const std::pair<CString, const char*> cases[] = {
        {folder.Path() + L"missing.so", "Cannot read"},
        {folder.Path() + L"text.so", "not a 64-bit library"},
        {folder.Path() + L"cut.so", "not a 64-bit library"},
        {program, "no bundle manifest"},
    };
    corvane::Framework framework;
    for (const auto& refused : cases) {
        EXPECT_THAT([&] { framework.startBundle(refused.first); },
                    ThrowsMessage<CCoreException>(HasSubstr(refused.second)));
    }
}

}  // namespace
}  // namespace ledgerbridge
