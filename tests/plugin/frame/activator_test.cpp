/*
 * Starts a bundle activator in a framework that each test fills with fake services, then compares
 * the pointers its getters return with the fakes themselves. Register hands a service to the
 * framework's context and returns a bare pointer for that comparison. The tests vary what is
 * registered before and after startBundle, and the results show which lookups are repeated and
 * which are remembered.
 */
#include "plugin/frame/activator.h"

#include <gtest/gtest.h>

#include "platform/corvane/framework.h"

namespace ledgerbridge {
namespace {

class EmptyModel : public IModelSercice {
public:
    IModelRoot* GetModelRoot() override { return nullptr; }
};

class Toolkit : public IReportToolkitService, public IReportDataConverter {
public:
    IReportDataConverter* GetConverter() override { return this; }
    bool Convert(const ConversionRequest&) override { return false; }
};

/// Knows one service under every name.
class CountingManager : public ISystemServiceManager {
public:
    IService* GetService(TextView) override {
        ++lookUps;
        return &model;
    }

    EmptyModel model;
    int lookUps = 0;
};

class Activator : public testing::Test {
protected:
    template <class Service>
    Service* Register(TextView name) {
        // The returned pointer owns nothing: it is valid only while the context keeps its share.
        const auto service = make_share<Service>();
        framework_.context().registerService(name, service, {});
        return service.get();
    }

    corvane::Framework framework_;
    share_ptr<CLedgerBridgeBundleActivator> activator_ = make_share<CLedgerBridgeBundleActivator>();
};

TEST_F(Activator, OnlyTheConverterIsFoundBeforeStart) {
    const EmptyModel* model = Register<EmptyModel>(L"ModelService");
    EXPECT_EQ(activator_->getReportToolkit(), nullptr);
    const Toolkit* toolkit = Register<Toolkit>(L"ReportTookitService");
    EXPECT_EQ(activator_->getReportToolkit(), toolkit);
    // The model has been registered since the top of the test, so this null comes from the bundle
    // not having started.
    EXPECT_EQ(activator_->getModelService(), nullptr);

    framework_.startBundle(activator_);
    EXPECT_EQ(activator_->getModelService(), model);
}

TEST_F(Activator, LooksForAMissingServiceAgainButNotForTheManager) {
    framework_.context().registerService(L"SystemServiceManager", nullptr, {});
    framework_.startBundle(activator_);
    EXPECT_EQ(activator_->getModelService(), nullptr);
    EXPECT_EQ(GetModelRoot(), nullptr);

    // The manager was null at start, so one registered now gets no request, while the model is
    // found at the next call.
    const CountingManager* lateManager = Register<CountingManager>(L"SystemServiceManager");
    const EmptyModel* model = Register<EmptyModel>(L"ModelService");
    EXPECT_EQ(activator_->getModelService(), model);
    EXPECT_EQ(lateManager->lookUps, 0);
}

TEST_F(Activator, AsksTheManagerOncePerNameEvenForAServiceOfAnotherType) {
    const CountingManager* manager = Register<CountingManager>(L"SystemServiceManager");
    framework_.startBundle(activator_);
    for (int round = 0; round < 2; ++round) {
        // The manager answers with an EmptyModel, which is none of the types wanted here, so all
        // three getters yield null. Two rounds make six calls but three lookups: an answer is kept
        // even if its type does not fit, and GetService below returns it without a fourth.
        EXPECT_EQ(activator_->getTrptService(), nullptr);
        EXPECT_EQ(activator_->getSpeDealService(), nullptr);
        EXPECT_EQ(activator_->getRptExportService(), nullptr);
    }
    EXPECT_EQ(activator_->GetService(L"qalvey.osgi.trptservice"), &manager->model);
    EXPECT_EQ(manager->lookUps, 3);
}

TEST_F(Activator, AnEarlierActivatorDoesNotTakeTheLaterOneAway) {
    auto later = make_share<CLedgerBridgeBundleActivator>();
    // The fixture's activator was built first, so its end must not clear the global pointer, which
    // by now refers to the later one.
    activator_.reset();
    EXPECT_EQ(GetActivator(), later.get());

    later.reset();
    EXPECT_EQ(GetActivator(), nullptr);
    EXPECT_EQ(GetModelRoot(), nullptr);
}

}  // namespace
}  // namespace ledgerbridge
