// The animator's "parameters" field: what run reports show, what copies keep, and what data
// may set.
#include "anim_test_support.h"

#include "engine/data/instantiate.h"
#include "engine/data/report.h"

namespace anim_test {
namespace {

// Adds a way to reach the field by its registered name, so the tests go through reflection rather
// than through the animator's own calls.
class AnimatorParameters : public AnimTest {
 protected:
  const FieldInfo& Field() {
    const FieldInfo* f = TypeRegistry::Get().Find<Animator>()->FindField("parameters");
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // One object serves as both contexts, so ctx fits read and write alike. Parameter values are
  // plain numbers and flags; Resolve throws so that a read which looks up an object reference
  // fails at once.
  struct NoRefs : ReadContext, WriteContext {
    Object* Resolve(const Json&) override { throw FieldError("no references here"); }
    Json RefFor(const Object*) override { return nullptr; }
  } ctx;
};

TEST_F(AnimatorParameters, ShowsEveryValueByNameInTheControllersOrder) {
  MakeHero();
  animator->SetBool("Go", true);
  animator->SetFloat("Forward", 0.25f);
  animator->SetTrigger("Attack");
  Json v = Field().write(animator, ctx);
  // Comparing the dumped text also pins the key order. Speed is the controller's default, and
  // Attack still shows true because no step has run to consume the trigger.
  EXPECT_EQ(v.dump(), R"({"Go":true,"Forward":0.25,"Speed":3.0,"Attack":true})");

  Json report = BuildReport(tw.world());
  // Without this flag the loops would pass on a report that lists no Animator.
  bool found = false;
  for (const Json& o : report["objects"])
    for (const Json& c : o["components"])
      if (c["type"] == "Animator") {
        found = true;
        EXPECT_EQ(c["fields"]["parameters"], v);
      }
  EXPECT_TRUE(found);
}

TEST_F(AnimatorParameters, WithoutAControllerThereIsNothingToShow) {
  MakeHero(nullptr);
  EXPECT_EQ(Field().write(animator, ctx), Json::object());
  // An empty object names no parameter, so it is accepted even here; with no controller, a single
  // name is already unknown.
  EXPECT_NO_THROW(Field().read(animator, Json::object(), ctx));
  EXPECT_THROW(Field().read(animator, Json{{"Go", true}}, ctx), FieldError);
}

TEST_F(AnimatorParameters, ACopyKeepsTheValues) {
  MakeHero(nullptr);
  // A copy loads its controller again by path, so it has to be one of the content's.
  animator->SetController(AnimatorController::Load("animators/locomotion.json"));
  animator->SetFloat("Forward", 0.75f);
  animator->SetBool("Crouch", true);
  animator->SetInteger("flip", 3);
  GameObject* copy = Instantiate(hero);
  ASSERT_NE(copy, nullptr) << (LogSink::Lines().empty() ? "" : LogSink::Lines().back().text);
  Animator* a = copy->GetComponent<Animator>();
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.75f);
  EXPECT_TRUE(a->GetBool("Crouch"));
  EXPECT_EQ(a->GetInteger("flip"), 3);
  EXPECT_TRUE(a->GetBool("OnGround"));  // the controller's default
}

TEST_F(AnimatorParameters, DataThatDoesNotFitIsRefusedAndChangesNothing) {
  MakeHero();
  struct Case {
    const char* json;
    const char* message;  // part of the error
  } cases[] = {
      {R"({"Forward": 1, "Nope": true})", "no parameter 'Nope'"},
      {R"({"Forward": 1, "Go": 1})", "Go: expected true or false"},
      {R"({"Go": true, "Forward": "fast"})", "Forward: expected a number"},
      {R"([1, 2])", "expected an object"},
  };
  // The cases with a good entry beside the bad one show that nothing is applied in part: in the
  // second, Forward is valid, yet it must still read 0 afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AnimatorParameterValues v;
      Codec<AnimatorParameterValues>::Read(v, Json::parse(c.json), ctx);
      animator->SetParameterValues(v);
      ADD_FAILURE() << "accepted";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Go"));
  }
}

TEST_F(AnimatorParameters, DataSetsTheValuesAndEndsDamping) {
  MakeHero();
  // Three damped steps leave Forward on its way to 1 with some speed. If the read kept that speed,
  // the damped step below would drift off 0.5.
  for (int i = 0; i < 3; ++i) animator->SetFloat("Forward", 1.0f, 0.1f, 0.02f);
  Field().read(animator, Json::parse(R"({"Forward": 0.5, "Go": true, "Attack": false})"), ctx);
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.5f);
  EXPECT_TRUE(animator->GetBool("Go"));
  // With no velocity left over, a damped step towards the same value stays put.
  animator->SetFloat("Forward", 0.5f, 0.1f, 0.02f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.5f);
}

}  // namespace
}  // namespace anim_test
