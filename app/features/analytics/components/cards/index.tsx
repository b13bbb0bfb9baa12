// Each card of the catalogue by its id.
import type { ReactNode } from "react";
import { BusiestCard } from "./BusiestCard";
import { AiCard, AnswerRateCard, CallsCard, MessagesCard, TalkTimeCard } from "./ChartCards";
import { ByLineCard, CallLengthCard, ChannelCard, MissedCard, TopCallersCard } from "./ListCards";
import { TeamCard } from "./TeamCard";
import type { CardData } from "./cardProps";

export type { CardData } from "./cardProps";

export function renderCard(id: string, data: CardData, narrow: boolean): ReactNode {
  switch (id) {
    case "team":
      return <TeamCard data={data} narrow={narrow} />;
    case "calls":
      return <CallsCard data={data} />;
    case "answer_rate":
      return <AnswerRateCard data={data} />;
    case "talk_time":
      return <TalkTimeCard data={data} />;
    case "missed_not_called_back":
      return <MissedCard data={data} />;
    case "by_line":
      return <ByLineCard data={data} />;
    case "ai_receptionist":
      return <AiCard data={data} />;
    case "call_length":
      return <CallLengthCard data={data} />;
    case "channel":
      return <ChannelCard data={data} />;
    case "busiest_times":
      return <BusiestCard data={data} />;
    case "top_callers":
      return <TopCallersCard data={data} />;
    case "messages":
      return <MessagesCard data={data} />;
    default:
      return null;
  }
}
