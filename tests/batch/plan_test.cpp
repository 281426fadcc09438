#include "batch/plan.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::batch {
namespace {

namespace fs = std::filesystem;
using Kind = BatchProblem::Kind;

// A folder holding photos/a.jpg, photos/b.jpg and elsewhere/c.jpg (a few
// bytes each: the plan reads no pixel), and a request for them.
class PlanBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"photos/a.jpg", "photos/b.jpg", "elsewhere/c.jpg"}) {
            fs::create_directories(fs::path(dir.file(name)).parent_path());
            testkit::WriteBytes(dir.file(name), {1, 2, 3});
        }
    }
    BatchRequest request(const std::vector<std::string>& names, const std::string& folder = "",
                         const std::string& suffix = "_small")
    {
        BatchRequest made;
        for (const std::string& name : names)
            made.sources.push_back({dir.file(name), {}, true, std::nullopt});
        made.options.outputFolder = folder.empty() ? folder : dir.file(folder) + "/";
        made.options.suffix = suffix;
        return made;
    }
    std::vector<std::string> destinations(const BatchPlan& plan) const
    {
        std::vector<std::string> paths;
        for (const ResizeJob& job : plan.jobs)
            paths.push_back(fs::relative(job.destination.path(), dir.path()).string());
        return paths;
    }

    testkit::TempDir dir;
};

// An empty suffix names each result as its source: a usage error beside the
// sources, allowed in a folder that holds none of the batch's sources.
TEST_F(PlanBatchTest, AnEmptySuffixIsAllowedOnlyInAFolderWithoutTheSources)
{
    const std::string refused = "The suffix is empty: each resized file would replace its original";
    fs::create_directory_symlink(dir.file("photos"), dir.file("link"));
    struct Case {
        const char* what;
        std::string folder;
        std::vector<std::string> sources;
        Kind kind;
        std::string message;
    };
    const Case cases[] = {
        {"beside the sources", "", {"photos/a.jpg"}, Kind::Suffix, refused},
        {"into the sources' folder",
         "photos",
         {"elsewhere/c.jpg", "photos/a.jpg"},
         Kind::SourceInOutputFolder,
         refused},
        {"into the sources' folder through a link", "link", {"photos/b.jpg"}, Kind::SourceInOutputFolder, refused},
        {"into a folder that holds only files outside the batch", "photos", {"elsewhere/c.jpg"}, Kind::None, ""},
        {"into another folder", "out", {"photos/a.jpg", "elsewhere/c.jpg"}, Kind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchPlan plan = PlanBatch(request(c.sources, c.folder, ""));
        EXPECT_EQ(plan.problem.kind, c.kind);
        EXPECT_EQ(plan.problem.message, c.message);
        EXPECT_EQ(plan.chains.empty(), c.kind != Kind::None);
    }
    EXPECT_EQ(destinations(PlanBatch(request({"photos/a.jpg"}, "out", ""))), std::vector<std::string>{"out/a.jpg"});
}

// A source left out of the batch (an unticked row) is neither read nor
// written: no folder rule and no refusal looks at it, but it keeps its job.
TEST_F(PlanBatchTest, ASourceLeftOutKeepsItsJobAndMeetsNoRule)
{
    BatchRequest asked = request({"photos/a.jpg", "elsewhere/c.jpg", "photos/a.jpg"}, "photos", "");
    asked.sources[1].included = false;
    asked.sources[1].outputFolder = dir.file("elsewhere") + "/";
    const BatchPlan plan = PlanBatch(asked);
    EXPECT_EQ(plan.problem.kind, Kind::SourceInOutputFolder);

    asked.sources[0].included = false;
    asked.sources[2].included = false;
    const BatchPlan leftOut = PlanBatch(asked);
    EXPECT_EQ(leftOut.problem.kind, Kind::None);
    EXPECT_EQ(destinations(leftOut), (std::vector<std::string>{"photos/a.jpg", "elsewhere/c.jpg", "photos/a.jpg"}));
    for (const Refusal& refusal : leftOut.refusals)
        EXPECT_EQ(refusal.kind, Refusal::Kind::None);
}

// The refusals name the other job by its place among all the sources, the
// left-out ones counted.
TEST_F(PlanBatchTest, ARefusalNamesTheOtherJobByItsPlaceInTheBatch)
{
    testkit::WriteBytes(dir.file("photos/a.JPG"), {1});
    BatchRequest asked = request({"photos/b.jpg", "photos/a.jpg", "elsewhere/c.jpg", "photos/a.JPG"});
    asked.sources[0].included = false;
    const BatchPlan plan = PlanBatch(asked);
    ASSERT_EQ(plan.problem.kind, Kind::None);
    ASSERT_EQ(plan.refusals.size(), 4u);
    EXPECT_EQ(plan.refusals[3].kind, Refusal::Kind::SameResult);
    EXPECT_EQ(plan.refusals[3].other, 1u);
    EXPECT_EQ(plan.refusals[3].message, "The result \"" + dir.file("photos/a_small.jpg") +
                                            "\" is already written by \"" + dir.file("photos/a.jpg") +
                                            "\" in this batch; \"" + dir.file("photos/a.JPG") + "\" was not resized");
    for (const std::size_t i : {0u, 1u, 2u})
        EXPECT_EQ(plan.refusals[i].kind, Refusal::Kind::None) << i;
}

// Results that would share a name in the output folder: each later file is
// refused alone, or, when the front end asks, the whole batch before the
// folder is made, with each name's files listed.
TEST_F(PlanBatchTest, SharedNamesInTheOutputFolderRefuseTheLaterFilesOrTheBatch)
{
    testkit::WriteBytes(dir.file("elsewhere/a.jpg"), {1});
    testkit::WriteBytes(dir.file("elsewhere/b.jpeg"), {1});
    const std::vector<std::string> sources = {"photos/a.jpg", "photos/b.jpg", "elsewhere/a.jpg", "elsewhere/c.jpg",
                                              "elsewhere/b.jpeg"};
    BatchRequest asked = request(sources, "out/small");
    asked.sharedNamesRefuseTheBatch = true;
    const BatchPlan refused = PlanBatch(asked);
    EXPECT_EQ(refused.problem.kind, Kind::SharedNames);
    ASSERT_EQ(refused.sharedNames.size(), 2u);
    EXPECT_EQ(refused.sharedNames[0].first, 0u);
    EXPECT_EQ(refused.sharedNames[0].later, std::vector<std::size_t>{2});
    EXPECT_EQ(refused.sharedNames[1].first, 1u);
    EXPECT_EQ(refused.sharedNames[1].later, std::vector<std::size_t>{4});
    EXPECT_FALSE(fs::exists(dir.file("out")));

    asked.sharedNamesRefuseTheBatch = false;
    const BatchPlan alone = PlanBatch(asked);
    EXPECT_EQ(alone.problem.kind, Kind::None);
    EXPECT_TRUE(alone.sharedNames.empty());
    std::vector<Refusal::Kind> kinds;
    for (const Refusal& refusal : alone.refusals)
        kinds.push_back(refusal.kind);
    EXPECT_EQ(kinds, (std::vector<Refusal::Kind>{Refusal::Kind::None, Refusal::Kind::None, Refusal::Kind::SameResult,
                                                 Refusal::Kind::None, Refusal::Kind::SameResult}));
    EXPECT_TRUE(fs::is_directory(dir.file("out/small")));
}

// The output folder is made, with its parents, before any file; a folder
// that cannot be made refuses the batch, saying why.
TEST_F(PlanBatchTest, TheOutputFolderIsMadeOrRefusesTheBatch)
{
    const BatchPlan made = PlanBatch(request({"photos/a.jpg"}, "new/out"));
    EXPECT_EQ(made.problem.kind, Kind::None);
    EXPECT_TRUE(fs::is_directory(dir.file("new/out")));
    EXPECT_TRUE(fs::is_empty(dir.file("new/out")));

    testkit::WriteBytes(dir.file("notes"), {'n'});
    const BatchPlan refused = PlanBatch(request({"photos/a.jpg"}, "notes/out"));
    EXPECT_EQ(refused.problem.kind, Kind::OutputFolder);
    EXPECT_EQ(refused.problem.message, "Cannot save into the folder \"" + dir.file("notes/out") +
                                           "\": it cannot be made (Unable to create directory " + dir.file("notes") +
                                           ". Not a directory)");
    EXPECT_TRUE(refused.chains.empty());

    // A batch with nothing to resize asks nothing of the folder.
    BatchRequest nothing = request({"photos/a.jpg"}, "notes/out");
    nothing.sources[0].included = false;
    EXPECT_EQ(PlanBatch(nothing).problem.kind, Kind::None);
}

// Each source's own folder (a tree kept below the output folder) wins over
// the options' folder; a preview batch writes only the preview file, so no
// folder rule applies to it.
TEST_F(PlanBatchTest, EachJobGoesWhereItsSourceOrTheBatchSays)
{
    BatchRequest asked = request({"photos/a.jpg", "elsewhere/c.jpg"}, "out");
    asked.sources[1].outputFolder = dir.file("out/deeper") + "/";
    EXPECT_EQ(destinations(PlanBatch(asked)), (std::vector<std::string>{"out/a_small.jpg", "out/deeper/c_small.jpg"}));

    testkit::WriteBytes(dir.file("notes"), {'n'});
    BatchRequest preview = request({"photos/a.jpg"}, "notes/out", "");
    preview.previewFolder = dir.file("tmp") + "/";
    const BatchPlan plan = PlanBatch(preview);
    EXPECT_EQ(plan.problem.kind, Kind::None);
    EXPECT_EQ(destinations(plan), std::vector<std::string>{"tmp/" + std::string(kPreviewFileName)});
    EXPECT_TRUE(plan.jobs[0].destination.ownFileOnly);
}

// Side by side, the chains with the most work start first; one at a time,
// the files go in the order given.
TEST_F(PlanBatchTest, SideBySideTheMostWorkStartsFirst)
{
    BatchRequest asked = request({"photos/a.jpg", "photos/b.jpg", "elsewhere/c.jpg"});
    const double work[] = {1, 5, 3};
    for (std::size_t i = 0; i < 3; ++i)
        asked.sources[i].work = work[i];
    using Chains = std::vector<std::vector<std::size_t>>;
    asked.jobs = 1;
    EXPECT_EQ(PlanBatch(asked).chains, (Chains{{0}, {1}, {2}}));
    asked.jobs = 2;
    EXPECT_EQ(PlanBatch(asked).chains, (Chains{{1}, {2}, {0}}));

    // Without the work known, the bytes tell it.
    testkit::WriteBytes(dir.file("elsewhere/c.jpg"), std::vector<std::uint8_t>(100, 7));
    for (PlannedSource& source : asked.sources)
        source.work.reset();
    EXPECT_EQ(PlanBatch(asked).chains, (Chains{{2}, {0}, {1}}));
}

// A pattern names the results: two results it gives one name refuse the
// whole batch, listing them; a name the resize completes is not judged here.
TEST_F(PlanBatchTest, APatternThatGivesTwoResultsOneNameRefusesTheBatch)
{
    testkit::WriteBytes(dir.file("elsewhere/a.jpg"), {1, 2, 3});
    struct Case {
        const char* pattern;
        std::string folder;
        std::vector<std::string> destinations;
        std::vector<SharedName> shared;
    };
    const Case cases[] = {
        {"{name}_{n}", "", {"photos/a_1.jpg", "photos/b_2.jpg", "elsewhere/a_3.jpg"}, {}},
        {"{name}", "out", {"out/a.jpg", "out/b.jpg", "out/a.jpg"}, {{0, {2}}}},
        {"web", "out", {"out/web.jpg", "out/web.jpg", "out/web.jpg"}, {{0, {1, 2}}}},
        {"{name}_{size}", "out", {"out/a_400.jpg", "out/b_400.jpg", "out/a_400.jpg"}, {{0, {2}}}},
        {"{name}_{width}", "out", {"out/a_{width}.jpg", "out/b_{width}.jpg", "out/a_{width}.jpg"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        BatchRequest asked = request({"photos/a.jpg", "photos/b.jpg", "elsewhere/a.jpg"}, c.folder);
        asked.options.namePattern = c.pattern;
        const BatchPlan plan = PlanBatch(asked);
        EXPECT_EQ(destinations(plan), c.destinations);
        EXPECT_EQ(plan.problem.kind, c.shared.empty() ? Kind::None : Kind::SharedNames);
        ASSERT_EQ(plan.sharedNames.size(), c.shared.size());
        for (std::size_t i = 0; i < c.shared.size(); ++i) {
            EXPECT_EQ(plan.sharedNames[i].first, c.shared[i].first);
            EXPECT_EQ(plan.sharedNames[i].later, c.shared[i].later);
        }
        if (!c.shared.empty()) {
            EXPECT_FALSE(fs::exists(dir.file("out"))) << "nothing is made for a batch refused";
        }
    }
}

// Several sizes that a pattern gives one name, or that would replace the
// originals, refuse the batch before any file; named by the size, each job's
// sizes go beside their source.
TEST_F(PlanBatchTest, SeveralSizesNeedANameEachAndNoOverwrite)
{
    struct Case {
        const char* what;
        std::string pattern;
        OutputMode mode;
        Kind kind;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"named by the size", "", OutputMode::WithSuffix, Kind::None, ""},
        {"by a pattern with the size", "web-{size}-{name}", OutputMode::WithSuffix, Kind::None, ""},
        {"one name", "{name}-web", OutputMode::WithSuffix, Kind::Sizes,
         "The name pattern \"{name}-web\" gives the sizes 400 and 1200 of \"" + dir.file("photos/a.jpg") +
             "\" the same name \"" + dir.file("photos/a-web.jpg") + "\": put {size} into it"},
        {"overwriting", "", OutputMode::Overwrite, Kind::Sizes,
         "Several sizes cannot replace the originals: save them beside, named by a pattern with {size}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchRequest made = request({"photos/a.jpg", "photos/b.jpg"});
        made.options.sizes = {400, 1200};
        made.options.namePattern = c.pattern;
        made.options.mode = c.mode;
        const BatchPlan plan = PlanBatch(made);
        EXPECT_EQ(plan.problem.kind, c.kind);
        EXPECT_EQ(plan.problem.message, c.message);
        EXPECT_FALSE(fs::exists(dir.file("photos/a-web.jpg")));
    }
}

} // namespace
} // namespace kestrova::batch
