/*
 * Adds a reverb tail to a stereo buffer in place. Each side passes through a predelay, then combs
 * summed in parallel, then all-passes in series, and the result is mixed onto the dry sample. The
 * delay lines are rings held in the object, so one Reverb must not run on two threads at once.
 */
#include "tools/sfxgen/Reverb.h"

#include "tools/sfxgen/StereoBuffer.h"

#include <algorithm>

namespace sfx {

namespace {
// Delay lengths in frames, chosen without common factors so the echoes never line up.
constexpr int kCombLengths[] = {1087, 1171, 1259, 1327, 1409, 1481, 1553, 1627};
constexpr int kAllPassLengths[] = {547, 433, 337, 229};
// Added to each comb and all-pass length on the right, so the sides ring differently: the first
// comb is 1087 frames left and 1110 right.
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;
} // namespace

// Feedback stays within 0.7 to 0.98, below 1 so the echoes die away; a roomSize of 0.5 gives 0.84.
Reverb::Reverb(double roomSize, double damping, double predelay)
    : feedback_(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0)), damping_(0.4 * std::clamp(damping, 0.0, 1.0)) {
    // At least one frame, because apply indexes this ring and takes a remainder by its size. The
    // default 0.01 s gives 441.
    const size_t pre = size_t(std::max(1L, frames(predelay)));
    predelayL_.assign(pre, 0.0f);
    predelayR_.assign(pre, 0.0f);
    for (int spread : {0, kStereoSpread}) {
        Channel& ch = spread == 0 ? left_ : right_;
        for (int len : kCombLengths)
            ch.combs.push_back(Comb{std::vector<float>(size_t(len + spread), 0.0f)});
        for (int len : kAllPassLengths)
            ch.allPasses.push_back(AllPass{std::vector<float>(size_t(len + spread), 0.0f)});
    }
}

// Ring positions stay where they are: with every line zeroed, any starting point gives the same
// output.
void Reverb::reset() {
    std::fill(predelayL_.begin(), predelayL_.end(), 0.0f);
    std::fill(predelayR_.begin(), predelayR_.end(), 0.0f);
    for (Channel* ch : {&left_, &right_}) {
        for (Comb& c : ch->combs) {
            std::fill(c.line.begin(), c.line.end(), 0.0f);
            c.store = 0;
        }
        for (AllPass& a : ch->allPasses)
            std::fill(a.line.begin(), a.line.end(), 0.0f);
    }
}

float Reverb::processChannel(Channel& ch, float in) {
    float out = 0;
    for (Comb& c : ch.combs) {
        const float y = c.line[c.pos];
        // A one-pole low-pass inside the feedback loop: more damping keeps more of the old value,
        // so highs fade faster than lows.
        c.store = float(y * (1.0 - damping_) + c.store * damping_);
        c.line[c.pos] = in + float(c.store * feedback_);
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    for (AllPass& a : ch.allPasses) {
        const float b = a.line[a.pos];
        a.line[a.pos] = out + b * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = b - out;
    }
    return out;
}

void Reverb::apply(StereoBuffer& buffer, float wet) {
    reset();
    auto& l = buffer.left();
    auto& r = buffer.right();
    for (size_t i = 0; i < l.size(); ++i) {
        // Both channels feed both sides a little, so a hard-panned voice still fills the room.
        const float mono = (l[i] + r[i]) * 0.5f;
        // Read before the slot is overwritten, which makes the delay the full ring length. A
        // hard-left sample of 1 stores 0.85 left and 0.15 right, before the input gain.
        const float inL = predelayL_[predelayPos_], inR = predelayR_[predelayPos_];
        predelayL_[predelayPos_] = (l[i] * 0.7f + mono * 0.3f) * kInputGain;
        predelayR_[predelayPos_] = (r[i] * 0.7f + mono * 0.3f) * kInputGain;
        predelayPos_ = (predelayPos_ + 1) % predelayL_.size();
        l[i] += wet * processChannel(left_, inL);
        r[i] += wet * processChannel(right_, inR);
    }
}

void Reverb::applyLoop(StereoBuffer& buffer, float wet) {
    const long n = buffer.frameCount();
    StereoBuffer twice(n * 2);
    twice.add(buffer, 0, 1.0f);
    twice.add(buffer, n, 1.0f);
    apply(twice, wet);
    // The second pass starts with the first pass's tail still ringing.
    StereoBuffer second(n);
    // The negative offset drops the first n frames, so frame n of the doubled signal lands on
    // frame 0 and the length stays n.
    second.add(twice, -n, 1.0f);
    buffer = second;
}

} // namespace sfx
